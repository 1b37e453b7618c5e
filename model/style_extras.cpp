#include "style_extras.h"

#include "text_rules.h"

#include <array>

namespace msgbox {

namespace {

using namespace std::string_view_literals;

constexpr std::array<ExtraStyleConstant, 6> kExtraStyleConstants = {{
    {"vbApplicationModal"sv, 0, "MB_APPLMODAL"sv},
    {"vbDefaultButton4"sv, kDefaultButton4},
    {"vbMsgBoxHelpButton"sv, kMsgBoxHelpButton},
    {"vbMsgBoxSetForeground"sv, 65536},
    {"vbMsgBoxRight"sv, 524288},
    {"vbMsgBoxRtlReading"sv, 1048576},
}};

// Visual Basic's constants that are neither style choices, replies nor the
// texts that the decoder reads: characters, comparisons, types, colours, days,
// keys and the like that code commonly names.
constexpr std::array kOtherConstants = {
    "vbNullChar"sv, "vbBack"sv, "vbFormFeed"sv, "vbVerticalTab"sv, "vbObjectError"sv,
    "vbTrue"sv, "vbFalse"sv, "vbUseDefault"sv, "vbBinaryCompare"sv, "vbTextCompare"sv, "vbDatabaseCompare"sv,
    "vbEmpty"sv, "vbNull"sv, "vbInteger"sv, "vbLong"sv, "vbSingle"sv, "vbDouble"sv, "vbCurrency"sv,
    "vbDate"sv, "vbString"sv, "vbObject"sv, "vbError"sv, "vbBoolean"sv, "vbVariant"sv, "vbDataObject"sv,
    "vbDecimal"sv, "vbByte"sv, "vbArray"sv, "vbBlack"sv, "vbRed"sv, "vbGreen"sv, "vbYellow"sv, "vbBlue"sv,
    "vbMagenta"sv, "vbCyan"sv, "vbWhite"sv, "vbSunday"sv, "vbMonday"sv, "vbTuesday"sv, "vbWednesday"sv,
    "vbThursday"sv, "vbFriday"sv, "vbSaturday"sv, "vbUpperCase"sv, "vbLowerCase"sv, "vbProperCase"sv,
    "vbNormal"sv, "vbReadOnly"sv, "vbHidden"sv, "vbSystem"sv, "vbVolume"sv, "vbDirectory"sv, "vbArchive"sv,
    "vbGeneralDate"sv, "vbLongDate"sv, "vbShortDate"sv, "vbLongTime"sv, "vbShortTime"sv,
    "vbKeyReturn"sv, "vbKeyEscape"sv, "vbKeyTab"sv, "vbModal"sv, "vbModeless"sv, "vbHourglass"sv,
    "vbDefault"sv, "vbArrow"sv, "vbChecked"sv, "vbUnchecked"sv, "vbGrayed"sv, "vbGet"sv, "vbLet"sv,
    "vbSet"sv, "vbMethod"sv, "vbFromUnicode"sv, "vbUnicode"sv,
};

} // namespace

std::span<const ExtraStyleConstant> ExtraStyleConstants()
{
    return kExtraStyleConstants;
}

const ExtraStyleConstant* FindExtraStyleConstant(std::string_view name)
{
    for (const ExtraStyleConstant& c : kExtraStyleConstants) {
        if (EqualNoCase(c.name, name))
            return &c;
    }
    return FindLibreOfficeExtraStyleConstant(name);
}

const ExtraStyleConstant* FindLibreOfficeExtraStyleConstant(std::string_view name)
{
    for (const ExtraStyleConstant& c : kExtraStyleConstants) {
        if (!c.libreOfficeName.empty() && EqualNoCase(c.libreOfficeName, name))
            return &c;
    }
    return nullptr;
}

namespace {

// The first term of `rest`, which loses it: the terms stand between "+"
// signs and Or words, blanks around them left out.
std::string_view TakeTerm(std::string_view& rest)
{
    {
        std::size_t end = rest.size();
        std::size_t next = end;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            if (rest[i] == '+') {
                end = i;
                next = i + 1;
                break;
            }
            const bool wordStart = i == 0 || rest[i - 1] == ' ' || rest[i - 1] == '\t';
            if (wordStart && i + 2 < rest.size() && EqualNoCase(rest.substr(i, 2), "or")
                && (rest[i + 2] == ' ' || rest[i + 2] == '\t')) {
                end = i;
                next = i + 2;
                break;
            }
        }
        std::string_view term = rest.substr(0, end);
        while (!term.empty() && (term.front() == ' ' || term.front() == '\t'))
            term.remove_prefix(1);
        while (!term.empty() && (term.back() == ' ' || term.back() == '\t'))
            term.remove_suffix(1);
        rest.remove_prefix(next);
        return term;
    }
}

} // namespace

std::string ExtraStyleConflict(std::string_view extraStyle, Int16 buttonGroup, Int16 defaultButton, bool systemModal)
{
    std::array<bool, kExtraStyleConstants.size()> named{};
    std::string_view rest = extraStyle;
    while (!rest.empty()) {
        const std::string_view term = TakeTerm(rest);
        const ExtraStyleConstant* c = FindExtraStyleConstant(term);
        // Built by appending: GCC 12 at -O3 warns falsely about "'" + string.
        std::string message;
        if (!c) {
            message.append("'").append(term).append("' is no style term that is kept as written");
            return message;
        }
        bool& once = named[static_cast<std::size_t>(c - kExtraStyleConstants.data())];
        if (once) {
            message.append(c->name).append(" is named twice");
            return message;
        }
        once = true;
    }
    const bool helpButton = named[2];
    if (named[1]) {
        if (defaultButton != kDefaultButton1)
            return "vbDefaultButton4 and another default button are both named";
        if (ButtonCount(buttonGroup) + (helpButton ? 1 : 0) < 4)
            return "vbDefaultButton4 needs four buttons: three and vbMsgBoxHelpButton";
    }
    if (named[0] && systemModal)
        return "vbApplicationModal contradicts system modality";
    return {};
}

std::string_view TermUndefinedInLibreOffice(std::string_view extraStyle)
{
    std::string_view rest = extraStyle;
    while (!rest.empty()) {
        const std::string_view term = TakeTerm(rest);
        const ExtraStyleConstant* c = FindExtraStyleConstant(term);
        if (c && c->value != 0 && !EqualNoCase(term, c->libreOfficeName))
            return term;
    }
    return {};
}

bool IsOtherVisualBasicConstant(std::string_view name)
{
    if (ReplyOfConstant(name, Dialect::VisualBasic) != 0)
        return true;
    for (const std::string_view c : kOtherConstants) {
        if (EqualNoCase(c, name))
            return true;
    }
    return false;
}

} // namespace msgbox
