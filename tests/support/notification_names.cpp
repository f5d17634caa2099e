/*
 * Names a notification code by a plain switch, falling back to its number.
 */
#include "support/notification_names.h"

std::string NotificationName(WORD code)
{
    // Only the code decides, not the control's class: a button's 2 also reads as LBN_DBLCLK.
    switch (code) {
    case BN_CLICKED:
        return "BN_CLICKED";
    case LBN_SELCHANGE:
        return "LBN_SELCHANGE";
    case LBN_DBLCLK:
        return "LBN_DBLCLK";
    case LBN_SETFOCUS:
        return "LBN_SETFOCUS";
    case LBN_KILLFOCUS:
        return "LBN_KILLFOCUS";
    case EN_SETFOCUS:
        return "EN_SETFOCUS";
    case EN_KILLFOCUS:
        return "EN_KILLFOCUS";
    case EN_CHANGE:
        return "EN_CHANGE";
    default:
        return "code " + std::to_string(code);
    }
}
