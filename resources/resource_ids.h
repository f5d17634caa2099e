// Every id the add-in's resources and code share: dialog templates, control
// ids of both dialogs, and the string table. Read by the resource script
// as well as by the code, so it holds nothing but #defines; host programs
// include it too (tavixl_host_headers).
#ifndef TAVIXL_RESOURCES_RESOURCE_IDS_H
#define TAVIXL_RESOURCES_RESOURCE_IDS_H

// Dialog templates.
#define ZOOM_BOX_TEMPLATE "ZOOMBOX"
#define ZOOM_CUSTOM_TEMPLATE "ZOOMCUSTOM"

// The zoom dialog. IDOK and IDCANCEL are the platform's.
#define IDC_SLIDER 1001
#define IDC_PREVIOUS_LIST 1002
#define IDC_HELP 1004 // also the customize dialog's Help button
#define IDC_CUSTOMIZE 1005
#define IDC_PLACEHOLDER3 1006
#define IDC_ZOOM_EDIT 1007
#define IDC_MIN_LABEL 1011
#define IDC_MAX_LABEL 1012
#define IDC_FIXED_LIST 1024
#define IDC_PLACEHOLDER2 1025
#define IDC_PLACEHOLDER1 1026
#define IDC_FIT_SELECTION 1027
#define IDC_PREVIOUS_LABEL 1028
#define IDC_FIXED_LABEL 1029
#define IDC_FIT_USED_AREA 1030

// The customize dialog.
#define IDC_MIN_EDIT 1101
#define IDC_MAX_EDIT 1102
#define IDC_PREVCOUNT_EDIT 1103
#define IDC_FIXED1_EDIT 1104
#define IDC_FIXED2_EDIT 1105
#define IDC_FIXED3_EDIT 1106
#define IDC_FIXED4_EDIT 1107
#define IDC_FIXED5_EDIT 1108

// A control that no code addresses.
#define IDC_STATIC (-1)

// The string table.
#define IDS_MIN_RANGE 1
#define IDS_MAX_RANGE 2
#define IDS_PREVIOUS_COUNT 3
#define IDS_FIXED_RANGE 4
#define IDS_TITLE 5
#define IDS_IN_USE 6

#endif
