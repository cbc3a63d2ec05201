// Identifiers of the resources of zorvan.exe, shared by the resource script
// and the code. The control and command identifiers are the dialogue's own
// (dialogue/menu.h); the resource script cannot include C++ headers, so the
// controls are repeated here and checked against the dialogue when compiling.
#pragma once

#define IDD_ZORVAN 102
#define IDI_ZORVAN 128

#define IDC_INPUT 1000
#define IDC_SAY 1001
#define IDC_PANE 1002
#define IDC_STATUS 1003
