// What the preset lists and the scene buttons do: the library changes MixerState, then the
// frames that follow go out through the link's paced queue while the device is online.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

#include "library/library_result.h"
#include "library/legacy_database.h"
#include "library/name_encoding.h"
#include "library/preset_database.h"
#include "library/preset_text.h"
#include "link/clock.h"
#include "link/device_link.h"
#include "link/outbound.h"
#include "model/mixer_state.h"

namespace veldar {

// The frames a recall of `family` on `strip` sends, in order. Sent 20 ms apart when there are
// several; the strip numbers are those of each letter (index + 1).
std::vector<OutboundCommand> PresetRecallCommands(PresetFamily family, int strip);

class RecallSafes;

class LibraryActions : public QObject {
    Q_OBJECT
public:
    // `clock` gives the wall time a scene recall stamps as last heard; the system clock when
    // none is given.
    LibraryActions(MixerState& state, DeviceLink& link, PresetDatabase& db,
                   const Clock* clock = nullptr, QObject* parent = nullptr);

    // Every operation reports a failure through its result and through failed(); the lists,
    // the state and the device are then as they were.
    Result<QStringList> PresetList(PresetFamily family);
    Status SavePreset(PresetFamily family, int strip);
    Status RecallPreset(PresetFamily family, int strip, const QString& rowText);
    Status RenamePreset(PresetFamily family, const QString& rowText, const QString& newName);
    Status DeletePreset(PresetFamily family, const QString& rowText);

    // The encoding of names in scene files.
    NameEncoding CurrentNameEncoding() const { return nameEncoding_; }
    void SetNameEncoding(NameEncoding encoding) { nameEncoding_ = encoding; }

    Result<QStringList> SceneButtons();
    // Saves the state as the next scene; a non-empty `name` replaces the default SAVE<ID>.
    Status SaveScene(const QString& name = QString());
    // With recall safes set and not empty, the safe fields keep their current values and the
    // merged state is pushed; without, the scene is recalled as it is.
    Status RecallScene(const QString& buttonText);
    void SetRecallSafes(const RecallSafes* safes) { safes_ = safes; }
    Status RenameScene(const QString& buttonText, const QString& newName);
    Status DeleteScene(const QString& buttonText);

    // Brings in the presets and scenes of the Windows console's Access file; the lists and
    // buttons are rebuilt when anything came in.
    Result<LegacyImportReport> ImportLegacy(const QString& mdbPath);

signals:
    // A recall is about to change the state (the console closes the step before it).
    void aboutToRecall();
    // A new preset: append `rowText` to the family's lists.
    void presetSaved(veldar::PresetFamily family, const QString& rowText);
    // Rebuild the family's lists from PresetList().
    void presetListChanged(veldar::PresetFamily family);
    // The block of `strip` changed (the Reverb or DELAY strip for REV and DELAY; for LIMIT
    // and GEQ on output 0 also output 1): refresh its editor and response graphs.
    void presetRecalled(veldar::PresetFamily family, int strip);
    // Rebuild the scene buttons from SceneButtons().
    void scenesChanged();
    // The whole state changed: back to the mixer view and redraw everything.
    void sceneRecalled();
    // The text to show the operator in a message box.
    void failed(const QString& message);
    // Something the operator should know about an operation that went through (a short or
    // out-of-range scene file).
    void notice(const QString& message);

private:
    template <class T>
    T Reported(T result);
    void SendAfterRecall(PresetFamily family, int strip);

    MixerState& state_;
    DeviceLink& link_;
    PresetDatabase& db_;
    const Clock* clock_;
    const RecallSafes* safes_ = nullptr;
    NameEncoding nameEncoding_ = kDefaultNameEncoding;
};

}  // namespace veldar
