#pragma once
// The application's steps for the stored settings: the startup step opens
// <persistentDataPath>/settings.db behind PlayerPrefs and takes a backup of it (or, with
// --restore-save N, restores backup N and ends the run); a store that cannot be opened ends
// the run with Application::kExitStore and a message on stderr. The shutdown step flushes
// and closes it.

namespace platform {

class PlayerPrefsSteps {
public:
    // Adds both steps to the application. Idempotent.
    static void Install();
};

}  // namespace platform
