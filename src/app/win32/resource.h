// Identifiers of the resources of zorvan.exe, shared by the resource script
// and the code. The control and command identifiers are the dialogue's own
// (dialogue/menu.h); the resource script cannot include C++ headers, so the
// controls are repeated here and checked against the dialogue when compiling.
#pragma once

#define IDD_ZORVAN 102
#define IDD_EDITOR 103
#define IDD_WHY 104
#define IDD_TEACH 105
#define IDR_ZORVAN_KEYS 110
#define IDR_EDITOR_KEYS 111
#define IDI_ZORVAN 128

#define IDC_INPUT 1000
#define IDC_SAY 1001
#define IDC_PANE 1002
#define IDC_STATUS 1003

// The knowledge editor. None of its controls has the number of the main
// window's pane or input box: the end-to-end probe tells the windows apart
// by them.
#define IDC_EDITOR_SEARCH_LABEL 1100
#define IDC_EDITOR_SEARCH 1101
#define IDC_EDITOR_COUNT 1102
#define IDC_EDITOR_LIST 1103
#define IDC_EDITOR_ANSWER_LABEL 1104
#define IDC_EDITOR_ANSWER 1105
#define IDC_EDITOR_QUESTIONS_LABEL 1106
#define IDC_EDITOR_QUESTIONS 1107
#define IDC_EDITOR_DIRECTIVE 1108
#define IDC_EDITOR_MESSAGE 1109
#define IDC_EDITOR_SAVE 1110
#define IDC_EDITOR_DELETE 1111
#define IDC_EDITOR_ADD 1112
#define IDC_EDITOR_UNDO 1113
// Ctrl+Z: the editor's undo, or the typing's in an edit box that has some.
#define IDC_EDITOR_UNDO_KEY 1114

// «Почему такой ответ?».
#define IDC_WHY_TEXT 1150
#define IDC_WHY_RECORDS 1151
#define IDC_WHY_OPEN 1152

// «Чему научить?».
#define IDC_TEACH_LIST 1160
#define IDC_TEACH_ANSWER_LABEL 1161
#define IDC_TEACH_ANSWER 1162
#define IDC_TEACH_STATUS 1163
#define IDC_TEACH_TEACH 1164
#define IDC_TEACH_EDITOR 1165
#define IDC_TEACH_DISMISS 1166
#define IDC_TEACH_ACCEPT 1167
#define IDC_TEACH_REJECT 1168

// The dialogue's commands that have keys of their own (F4, F3, F5).
#define IDM_EDIT_BASE 32791
#define IDM_WHY 32793
#define IDM_WHAT_TO_TEACH 32805
