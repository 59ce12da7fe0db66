// The language of every text the console shows, process-wide: the link, library, maintenance
// and console layers, veldarctl and the desktop all translate through the one installed
// translator, so switching here relabels every front end at once.
#pragma once

#include "model/mixer_state.h"

namespace veldar {

// Chinese installs the console's translation (and Qt's own, where it is installed); English
// removes them. Installing the language already in place does nothing. False when the
// Chinese translation cannot be loaded or there is no application object yet; the texts
// stay English then.
bool InstallTextLanguage(Language language);

// The language InstallTextLanguage last put in place.
Language InstalledTextLanguage();

}  // namespace veldar
