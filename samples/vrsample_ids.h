// Resource identifiers of the sample host, shared by its resource script and its code.
#pragma once

#define IDR_MAIN_MENU 100
#define IDD_PREFERENCES 200
#define IDD_ABOUT 210
#define IDD_MAIN_PANEL 220

#define IDS_STATUS 1005

#define IDC_WELCOME 300
#define IDC_HINT 301
#define IDC_NOTES 302
#define IDC_STATUS 303
#define IDC_COPYRIGHT 304
#define IDC_VERSION 305

#define IDC_SHOW_TOOLBAR 401
#define IDC_SHOW_STATUS 402
#define IDC_AUTOSAVE 403
#define IDC_FONT_SIZE 404

#define ID_FILE_NEW 500
#define ID_FILE_PREFERENCES 501
#define ID_FILE_EXIT 502
#define ID_HELP_ABOUT 503
#define ID_LANGUAGE_PLACEHOLDER 510
#define ID_LANGUAGE_FIRST 600 /* one command per listed language */
