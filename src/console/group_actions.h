// What the mute-group and control-group buttons do, and the copying of a linked change to the
// other members of an engaged control group, with the frames that follow.
#pragma once

#include <QObject>
#include <array>

#include "link/device_link.h"
#include "model/groups.h"
#include "model/mixer_state.h"
#include "model/strip_numbers.h"

namespace veldar {

// The device needs this long after each pick-up frame of a group.
inline constexpr int kGroupPickupPauseMs = 120;

class GroupActions : public QObject {
    Q_OBJECT
public:
    GroupActions(MixerState& state, DeviceLink& link, QObject* parent = nullptr);

    // Mutes or unmutes the members of mute group 1-4; while online one level frame per member,
    // 20 ms apart. The group's button latches on `on`.
    void EngageMuteGroup(int group, bool on);
    // Whether mute group 1-4 was last engaged rather than released; false for any other number.
    bool MuteGroupEngaged(int group) const;
    // After a device reset: the groups are empty and every channel already set, so the latches
    // drop without a frame.
    void ClearMuteGroupsEngaged();
    // Links or unlinks the members of control group 1-4.
    void EngageControlGroup(int group, bool on);

    // Called after `channel`'s new value is stored and its own frame sent: copies the block to
    // every other member of its engaged control group when the category's switch is on and,
    // while online and `sendFrames`, sends one block frame per member, 20 ms apart (120 ms
    // after each pick-up frame). A fader drag passes sendFrames = false at every step and
    // true once on release.
    void Propagate(const StripRef& channel, ControlSwitch category, const LinkedBlock& block = {},
                   bool sendFrames = true);

    const GroupLinks& Links() const { return links_; }
    const StripLink& LinkOf(const StripRef& strip) const { return links_.Of(strip); }

signals:
    // A strip's values changed; strips numbered as the readout numbers them (inputs 0-17,
    // outputs 18 + output index).
    void stripChanged(int strip);
    // A strip's link marker, member list or switches changed (same numbering).
    void linkChanged(int strip);
    // A mute or control group was engaged or released.
    void engagedChanged();

private:
    void Changed(const StripRef& strip, bool link);

    MixerState& state_;
    DeviceLink& link_;
    GroupLinks links_;
    std::array<bool, kGroupCount> muteEngaged_{};
};

}  // namespace veldar
