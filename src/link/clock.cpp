#include "link/clock.h"

namespace veldar {

SystemTime ToSystemTime(const QDateTime& time) {
    const QDate d = time.date();
    const QTime t = time.time();
    SystemTime s;
    s.year = static_cast<uint16_t>(d.year());
    s.month = static_cast<uint16_t>(d.month());
    s.dayOfWeek = static_cast<uint16_t>(d.dayOfWeek() % 7);  // Sunday is 0 in scene files
    s.day = static_cast<uint16_t>(d.day());
    s.hour = static_cast<uint16_t>(t.hour());
    s.minute = static_cast<uint16_t>(t.minute());
    s.second = static_cast<uint16_t>(t.second());
    s.milliseconds = static_cast<uint16_t>(t.msec());
    return s;
}

}  // namespace veldar
