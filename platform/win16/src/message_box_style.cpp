// The platform's button sets, with the labels and answers it documented,
// and its icons, each named as the snapshot shows it.
#include "message_box_style.h"

#include "desktop_state.h"

#include <array>

namespace win16::detail {

namespace {

// The tables hold each button once and each set as an ordered array, and MessageBoxStyleOf splits
// a type into three bit fields that index or search them. The button span and icon name it returns
// point into these constants, which last as long as the program. Fail aborts on an unknown set or
// icon, so a returned style has at least one button and a default index within them.
constexpr MessageBoxButton kOk{IDOK, "OK"};
constexpr MessageBoxButton kCancel{IDCANCEL, "Cancel"};
constexpr MessageBoxButton kAbort{IDABORT, "&Abort"};
constexpr MessageBoxButton kRetry{IDRETRY, "&Retry"};
constexpr MessageBoxButton kIgnore{IDIGNORE, "&Ignore"};
constexpr MessageBoxButton kYes{IDYES, "&Yes"};
constexpr MessageBoxButton kNo{IDNO, "&No"};

constexpr std::array kOkSet{kOk};
constexpr std::array kOkCancelSet{kOk, kCancel};
constexpr std::array kAbortRetryIgnoreSet{kAbort, kRetry, kIgnore};
constexpr std::array kYesNoCancelSet{kYes, kNo, kCancel};
constexpr std::array kYesNoSet{kYes, kNo};
constexpr std::array kRetryCancelSet{kRetry, kCancel};

// By the type's button field, MB_OK (0) to MB_RETRYCANCEL (5).
constexpr std::array<std::span<const MessageBoxButton>, 6> kButtonSets{
    kOkSet, kOkCancelSet, kAbortRetryIgnoreSet, kYesNoCancelSet, kYesNoSet, kRetryCancelSet};

struct Icon {
    UINT type;
    const char *name;
};

constexpr std::array kIcons{Icon{MB_ICONHAND, "hand"}, Icon{MB_ICONQUESTION, "question"},
                            Icon{MB_ICONEXCLAMATION, "exclamation"},
                            Icon{MB_ICONASTERISK, "asterisk"}};

} // namespace

MessageBoxStyle MessageBoxStyleOf(UINT type)
{
    MessageBoxStyle style;
    // Type 0x0123 gives set 3 (Yes, No, Cancel), icon 0x20 (question) and default field 1, which
    // is No.
    UINT set = type & MB_TYPEMASK;
    // The mask lets through values above 5 and operator[] does not check its index, so this test
    // must precede the lookup.
    if (set >= kButtonSets.size()) {
        Fail("MessageBox: type 0x%04X asks for button set %u; the platform has MB_OK (0) to "
             "MB_RETRYCANCEL (5)",
             type, set);
    }
    style.buttons = kButtonSets[set];

    UINT icon = type & MB_ICONMASK;
    // Zero skips the search, leaving icon null and beep 0.
    if (icon != 0) {
        for (const Icon &known : kIcons) {
            if (known.type == icon) {
                style.icon = known.name;
                style.beep = known.type;
            }
        }
        if (style.icon == nullptr) {
            Fail("MessageBox: type 0x%04X asks for icon 0x%02X; the platform has MB_ICONHAND "
                 "(0x10) to MB_ICONASTERISK (0x40)",
                 type, icon);
        }
    }

    // Needs style.buttons already set: field 2 picks Cancel in Yes/No/Cancel, but falls back to
    // index 0 in Yes/No.
    size_t defaultButton = (type & MB_DEFMASK) >> 8;
    style.defaultButton = defaultButton < style.buttons.size() ? defaultButton : 0;
    return style;
}

} // namespace win16::detail
