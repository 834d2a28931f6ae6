// Identifiers of the resources of the user-interface tests.
#pragma once

#define IDD_SETTINGS 100
#define IDD_PLAIN 101
#define IDM_MAIN 200
#define IDM_CONTEXT 201

#define IDC_TITLE 110
#define IDC_OK 111
#define IDC_CANCEL 112
#define IDC_COPYRIGHT 113
#define IDC_NO_RECORD 114
#define IDC_PANEL 115
#define IDC_GROUP 116
#define IDC_SET_BY_PROCEDURE 117

#define IDM_OPEN 210
#define IDM_SAVE 211
#define IDM_EXIT 212
#define IDM_ABOUT 213
#define IDM_DEUTSCH 214

#define IDM_STATES 220
#define IDM_STATE_POPUP 221
