/*
 * Connects the preset lists and scene buttons to the library database, MixerState and the device
 * link. Each operation passes its library result through Reported, which emits failed on an error.
 * A recall loads into a copy of the state, clamps it with ClampFields, keeps the live link fields,
 * and only then replaces state_ and signals. A preset recall then sends just its family's frames
 * from PresetRecallCommands, while a scene recall pushes the whole state. Saves, renames, deletes
 * and imports emit the list or button signals that make the views rebuild.
 */
#include "console/library_actions.h"

#include "console/recall_safes.h"

#include <QDateTime>
#include <QDir>

#include "library/library_row.h"
#include "link/field_frames.h"
#include "library/presets.h"
#include "library/scenes.h"
#include "model/scene_image.h"

namespace veldar {

// Reverb and delay ignore `strip` and always target their fixed strips. The other families give
// nothing when `strip` is out of range. For example, PEQ on input 2 gives the frames for bands
// 1-4, then low-pass, then high-pass.
std::vector<OutboundCommand> PresetRecallCommands(PresetFamily family, int strip) {
    std::vector<OutboundCommand> commands;
    const auto add = [&commands](Block block, const StripRef& ref, int band = 0) {
        for (const OutboundCommand& c : BlockFrames(block, ref, band)) commands.push_back(c);
    };
    // Bands 1-4, as a reset or bypass sends them; band 5 lives on the console only.
    const auto peqBands = [&add](const StripRef& ref) {
        for (int band = 1; band <= 4; ++band) add(Block::PeqBand, ref, band);
    };
    const StripRef input{StripKind::Input, strip};
    const StripRef output{StripKind::Output, strip};
    // An out-of-range strip leaves the list empty for the input or output families.
    const bool validInput = strip >= 0 && strip < kInputStripCount;
    const bool validOutput = strip >= 0 && strip < kOutputStripCount;
    switch (family) {
        case PresetFamily::Rev:
            add(Block::Reverb, {StripKind::Input, kReverbStrip});
            peqBands({StripKind::Input, kReverbStrip});
            break;
        case PresetFamily::Delay:
            add(Block::Delay, {StripKind::Input, kDelayStrip});
            break;
        case PresetFamily::Noise:
            if (validInput) add(Block::Gate, input);
            break;
        case PresetFamily::Compressor:
            if (validInput) add(Block::Compressor, input);
            break;
        case PresetFamily::Peq:
            if (!validInput) break;
            peqBands(input);
            add(Block::LowPass, input);
            add(Block::HighPass, input);
            break;
        case PresetFamily::Limit:
            // The second MAIN side took the same values.
            if (validOutput) add(Block::Limiter, output);
            break;
        case PresetFamily::Geq:
            if (validOutput) add(Block::GraphicEq, output);
            break;
    }
    return commands;
}

LibraryActions::LibraryActions(MixerState& state, DeviceLink& link, PresetDatabase& db,
                               const Clock* clock, QObject* parent)
    : QObject(parent), state_(state), link_(link), db_(db), clock_(clock) {}

// Works for any result type that converts to bool and has error(). The result is returned
// unchanged so the caller can still branch on it.
template <class T>
T LibraryActions::Reported(T result) {
    if (!result) emit failed(result.error());
    return result;
}

Result<QStringList> LibraryActions::PresetList(PresetFamily family) {
    return Reported(FillPresetList(db_, family));
}

Status LibraryActions::SavePreset(PresetFamily family, int strip) {
    Result<LibraryRow> saved = Reported(veldar::SavePreset(db_, family, state_, strip));
    if (!saved) return Failure(saved.error());
    emit presetSaved(family, saved.value().Text());
    return {};
}

Status LibraryActions::RecallPreset(PresetFamily family, int strip, const QString& rowText) {
    // As with scenes: a damaged row must not send a value outside its range.
    MixerState recalled = state_;
    // Recalling into the copy means a failed load never reaches state_; the copy is stored only
    // after it has been clamped.
    Result<bool> loaded = Reported(veldar::RecallPreset(db_, family, rowText, recalled, strip));
    if (!loaded) return Failure(loaded.error());
    // aboutToRecall fires only after the database load succeeded, before state_ changes.
    emit aboutToRecall();
    const std::vector<std::string> adjusted = ClampFields(recalled);
    // The copy's link fields are replaced by the live ones, so a preset cannot alter the
    // connection state.
    recalled.link = state_.link;
    state_ = std::move(recalled);
    if (!adjusted.empty()) {
        emit notice(tr("%1 values of the preset were outside their ranges and were put into them: %2")
                        .arg(adjusted.size())
                        .arg(QString::fromStdString(adjusted.front())));
    }
    // A PEQ row that is gone still refreshes its editor and sends the values it has: the
    // PEQ page has always done so, and the device then matches the screen.
    const bool peqWithoutRow = family == PresetFamily::Peq && ParseRowText(rowText).has_value();
    // When loaded.value() is false, only a PEQ recall with a parseable row text goes on. Any other
    // family stops here with the copy stored but no signal and no frames.
    if (!loaded.value() && !peqWithoutRow) return {};
    const PresetTarget target = InfoOf(family).target;
    // REV and DELAY report their fixed strips, so a reverb recall on strip 3 reports kReverbStrip.
    emit presetRecalled(family, target == PresetTarget::ReverbStrip  ? kReverbStrip
                                : target == PresetTarget::DelayStrip ? kDelayStrip
                                                                     : strip);
    SendAfterRecall(family, strip);
    return {};
}

void LibraryActions::SendAfterRecall(PresetFamily family, int strip) {
    if (!link_.Online()) return;
    const std::vector<OutboundCommand> commands = PresetRecallCommands(family, strip);
    // A single frame goes out directly. Several go through the paced queue kLoopPauseMs apart, so
    // a PEQ recall's six frames take five pauses.
    if (commands.size() == 1) {
        link_.Send(commands.front());
    } else {
        link_.SendPaced(commands, kLoopPauseMs);
    }
}

Status LibraryActions::RenamePreset(PresetFamily family, const QString& rowText,
                                    const QString& newName) {
    Status renamed = Reported(veldar::RenamePreset(db_, family, rowText, newName));
    // The list signal needs a parseable row text as well as a successful rename.
    if (renamed && ParseRowText(rowText)) emit presetListChanged(family);
    return renamed;
}

Status LibraryActions::DeletePreset(PresetFamily family, const QString& rowText) {
    Status deleted = Reported(veldar::DeletePreset(db_, family, rowText));
    if (deleted && ParseRowText(rowText)) emit presetListChanged(family);
    return deleted;
}

Result<QStringList> LibraryActions::SceneButtons() {
    return Reported(FillSceneButtons(db_));
}

Status LibraryActions::SaveScene(const QString& name) {
    Result<std::optional<LibraryRow>> saved = Reported(veldar::SaveScene(db_, state_, nameEncoding_));
    if (!saved) return Failure(saved.error());
    // An empty optional means no scene was saved, so no rename and no signal follow.
    if (!saved.value()) return {};
    const LibraryRow& row = *saved.value();
    Status named;
    // The rename runs only for a non-blank name that differs from the default. Its failure is what
    // this method returns, even though the scene was saved and scenesChanged still fires.
    if (!name.trimmed().isEmpty() && name != row.name) {
        // The scene is kept under its default name when the chosen one is refused.
        named = Reported(veldar::RenameScene(db_, row.Text(), name));
    }
    emit scenesChanged();
    return named;
}

Status LibraryActions::RecallScene(const QString& buttonText) {
    // The file is loaded beside the live state and put into range before anything is stored
    // or pushed: a damaged or foreign file must not send a fader to 255.
    MixerState loaded = state_;
    SceneFileReport file;
    Result<bool> found = Reported(veldar::RecallScene(db_, buttonText, loaded, &file, nameEncoding_));
    if (!found) return Failure(found.error());
    if (!found.value()) return {};
    emit aboutToRecall();
    const std::vector<std::string> adjusted = ClampFields(loaded);
    // The safes are merged into the copy before it replaces state_, so the safe fields keep their
    // live values.
    if (safes_ && !safes_->Empty()) safes_->Apply(state_, loaded);
    loaded.link = state_.link;
    state_ = std::move(loaded);
    // A short file is reported but still recalled. The fields past its end keep the values the
    // copy started with.
    if (file.bytes < static_cast<qint64>(kSceneImageSize)) {
        emit notice(tr("The scene file %1 holds %2 of %3 bytes; the settings past its end were kept.")
                        .arg(QDir::toNativeSeparators(file.path))
                        .arg(file.bytes)
                        .arg(kSceneImageSize));
    }
    if (!adjusted.empty()) {
        QStringList names;
        // At most eight names are listed: 11 adjusted fields show eight names and "3 more".
        for (std::size_t i = 0; i < adjusted.size() && i < 8; ++i) names << QString::fromStdString(adjusted[i]);
        if (adjusted.size() > 8) names << tr("%1 more").arg(adjusted.size() - 8);
        emit notice(tr("%1 values of the scene were outside their ranges and were put into them: %2")
                        .arg(adjusted.size())
                        .arg(names.join(QStringLiteral(", "))));
    }
    // The image never touches the live link; it was just heard from as far as the watchdog
    // display is concerned, since the push below keeps it busy.
    state_.link.lastHeardTime =
        clock_ ? clock_->WallNow() : ToSystemTime(QDateTime::currentDateTime());
    emit sceneRecalled();
    // Unlike a preset recall, this pushes the whole state, and there is no online check here.
    link_.PushFullState();
    return {};
}

Status LibraryActions::RenameScene(const QString& buttonText, const QString& newName) {
    Status renamed = Reported(veldar::RenameScene(db_, buttonText, newName));
    if (renamed && ParseRowText(buttonText)) emit scenesChanged();
    return renamed;
}

Result<LegacyImportReport> LibraryActions::ImportLegacy(const QString& mdbPath) {
    Result<LegacyImportReport> report = Reported(ImportLegacyDatabase(db_, mdbPath, nameEncoding_));
    // The lists and buttons rebuild only when at least one item was imported or renamed.
    if (report && report.value().imported.size() + report.value().renamed.size() > 0) {
        for (PresetFamily family : kPresetFamilies) emit presetListChanged(family);
        emit scenesChanged();
    }
    return report;
}

Status LibraryActions::DeleteScene(const QString& buttonText) {
    Status deleted = Reported(veldar::DeleteScene(db_, buttonText));
    if (deleted && ParseRowText(buttonText)) emit scenesChanged();
    return deleted;
}

}  // namespace veldar
