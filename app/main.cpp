// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/application/application.h"
#include "ui/Unit1.h"

int main(int argc, char* argv[]) {
    TApplication application(argc, argv);
    Application->Initialize();
    Application->CreateForm(Form1);
    return Application->Run();
}
