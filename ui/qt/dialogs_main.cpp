// SPDX-License-Identifier: AGPL-3.0-or-later
// The program behind `scrivanto` without --output: the options dialog in job
// mode or settings-only mode, with the settings written at exit.
#include "app/scrivanto_app.h"
#include "ui/main_dialog_runner.h"

int main(int argc, char** argv) {
    CScrivantoApp& app = TheApp();
    const int code = app.InitInstance(
        [argc, argv](CScrivantoApp& self) { return RunMainDialog(self, argc, argv); });
    app.ExitInstance();
    return code;
}
