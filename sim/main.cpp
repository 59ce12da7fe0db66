// veldar-sim: a virtual VELDAR12 on a UDP port, for demos, support and tests.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QTextStream>
#include <algorithm>

#include "sim/virtual_mixer.h"
#include "veldar/version.h"

// (main) Reads its command-line options and sets up a VirtualMixer with them, then runs the Qt
// event loop until the process is stopped.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("veldar-sim"));
    // --version prints this program version, which the parser handles during process().
    QCoreApplication::setApplicationVersion(QLatin1String(veldar::kProgramVersion));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A virtual VELDAR12 mixer on a UDP port."));
    parser.addHelpOption();
    parser.addVersionOption();
    // The default listens on loopback only, so other hosts reach the simulator only when --bind
    // names an outside address.
    const QCommandLineOption bind({QStringLiteral("bind")}, QStringLiteral("Address to listen on."),
                                  QStringLiteral("ADDR"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption port({QStringLiteral("port")}, QStringLiteral("UDP port (0 = any)."),
                                  QStringLiteral("N"), QStringLiteral("39030"));
    const QCommandLineOption meterRate({QStringLiteral("meter-rate")},
                                       QStringLiteral("Meter reports per second."),
                                       QStringLiteral("HZ"), QStringLiteral("10"));
    const QCommandLineOption versionText({QStringLiteral("version-text")},
                                         QStringLiteral("Firmware version it reports."),
                                         QStringLiteral("TEXT"), QStringLiteral("13"));
    // Has no default, so isSet tells whether a seed was given at all.
    const QCommandLineOption randomState({QStringLiteral("random-state")},
                                         QStringLiteral("Start from random settings."),
                                         QStringLiteral("SEED"));
    // Has no default. When --lose is absent, the empty value converts to a rate of 0.
    const QCommandLineOption lose({QStringLiteral("lose")},
                                  QStringLiteral("Share of the console's setting frames lost on the way in (0-1)."),
                                  QStringLiteral("P"));
    const QCommandLineOption drop({QStringLiteral("drop")},
                                  QStringLiteral("Share of answers dropped (0-1)."),
                                  QStringLiteral("P"), QStringLiteral("0"));
    const QCommandLineOption corrupt({QStringLiteral("corrupt")},
                                     QStringLiteral("Share of answers with a bad checksum (0-1)."),
                                     QStringLiteral("P"), QStringLiteral("0"));
    const QCommandLineOption duplicate({QStringLiteral("duplicate")},
                                       QStringLiteral("Share of answers sent twice (0-1)."),
                                       QStringLiteral("P"), QStringLiteral("0"));
    const QCommandLineOption delay({QStringLiteral("delay")},
                                   QStringLiteral("Delay of every answer, milliseconds."),
                                   QStringLiteral("MS"), QStringLiteral("0"));
    const QCommandLineOption silent({QStringLiteral("silent")}, QStringLiteral("Answer nothing."));
    // The default 0 answers every state request. 2 answers only the second Z the mixer receives.
    const QCommandLineOption nthZ({QStringLiteral("answer-nth-z")},
                                  QStringLiteral("Answer only this state request (1 = first)."),
                                  QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption refuseBlock({QStringLiteral("refuse-block")},
                                         QStringLiteral("Refuse this firmware block (0 = first)."),
                                         QStringLiteral("N"), QStringLiteral("-1"));
    const QCommandLineOption firmwareAnswers(
        {QStringLiteral("firmware-answers")},
        QStringLiteral("Send only this many firmware answers (start, blocks, end report), then stay silent."),
        QStringLiteral("N"), QStringLiteral("-1"));
    const QCommandLineOption endStatus({QStringLiteral("end-status")},
                                       QStringLiteral("Report this firmware end status (0-99)."),
                                       QStringLiteral("N"), QStringLiteral("-1"));
    const QCommandLineOption reportDelay({QStringLiteral("report-delay")},
                                         QStringLiteral("Milliseconds before the firmware end report."),
                                         QStringLiteral("MS"), QStringLiteral("50"));
    const QCommandLineOption verbose({QStringLiteral("verbose")},
                                     QStringLiteral("Print every frame received."));
    parser.addOptions({bind, port, meterRate, versionText, randomState, lose, drop, corrupt, duplicate,
                       delay, silent, nthZ, refuseBlock, firmwareAnswers, endStatus, reportDelay,
                       verbose});
    // process() prints help, version or an error for an unknown option itself and ends the
    // program, so nothing below runs in those cases.
    parser.process(app);

    QTextStream err(stderr);
    QHostAddress address;
    // Only a numeric address is accepted, so a host name is refused with exit code 2.
    if (!address.setAddress(parser.value(bind))) {
        err << "veldar-sim: not an address: " << parser.value(bind) << Qt::endl;
        return 2;
    }
    bool ok = false;
    // 0 is let through and makes the socket pick a free port. The real port is printed after Bind.
    const uint portNumber = parser.value(port).toUInt(&ok);
    if (!ok || portNumber > 65535) {
        err << "veldar-sim: not a port: " << parser.value(port) << Qt::endl;
        return 2;
    }

    veldar::sim::VirtualMixer mixer;
    // The random state replaces the whole MixerState, so it must come before the version text is
    // set. The other order would lose the text.
    if (parser.isSet(randomState)) mixer.RandomizeState(parser.value(randomState).toUInt());
    mixer.State().deviceVersionText = parser.value(versionText).toStdString();
    // A rate of 0 or below falls back to 100 ms between reports. 10 Hz gives 100 ms and 3000 Hz is
    // held at 1 ms.
    mixer.SetMeterRateHz(parser.value(meterRate).toDouble());
    veldar::sim::Faults faults;
    faults.dropRate = parser.value(drop).toDouble();
    faults.loseRate = parser.value(lose).toDouble();
    faults.corruptRate = parser.value(corrupt).toDouble();
    faults.duplicateRate = parser.value(duplicate).toDouble();
    faults.delayMs = parser.value(delay).toInt();
    faults.silent = parser.isSet(silent);
    faults.answerOnlyNthZ = parser.value(nthZ).toInt();
    faults.firmware.refuseBlock = parser.value(refuseBlock).toInt();
    faults.firmware.answerFrames = parser.value(firmwareAnswers).toInt();
    // Capped at 99 so that the two-digit end report can hold it. -1 or any negative value keeps
    // the real status.
    faults.firmware.endStatus = std::min(parser.value(endStatus).toInt(), 99);
    faults.firmware.reportDelayMs = parser.value(reportDelay).toInt();
    // The firmware faults go to the firmware loader inside SetFaults. A silent mixer also stops
    // any meter stream that is running.
    mixer.SetFaults(faults);

    // Bound only after state and faults are set, so the first datagram already meets the
    // configured mixer.
    if (!mixer.Bind(address, static_cast<quint16>(portNumber))) {
        err << "veldar-sim: cannot listen on " << address.toString() << ':' << portNumber << Qt::endl;
        return 1;
    }
    QTextStream out(stdout);
    // With --port 0 this shows the port the system picked.
    out << "veldar-sim listening on " << mixer.Address().toString() << ':' << mixer.Port() << Qt::endl;
    if (parser.isSet(verbose)) {
        // frameReceived is emitted only for frames that get past --lose, so lost setting frames
        // are not printed.
        QObject::connect(&mixer, &veldar::sim::VirtualMixer::frameReceived, &app,
                         [&out](const QString& frame) { out << frame << Qt::endl; });
    }
    return app.exec();
}
