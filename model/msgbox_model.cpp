#include "msgbox_model.h"
#include "text_rules.h"

#include "msgbox_decision.h"

#include <array>
#include <cstddef>
#include <string>

namespace msgbox {

namespace {

using namespace std::string_view_literals;

constexpr std::array<StyleConstant, 15> kStyleConstants = {{
    {"vbCritical"sv, StylePart::Icon, kIconCritical, "MB_ICONSTOP"sv},
    {"vbQuestion"sv, StylePart::Icon, kIconQuestion, "MB_ICONQUESTION"sv},
    {"vbExclamation"sv, StylePart::Icon, kIconExclamation, "MB_ICONEXCLAMATION"sv},
    {"vbInformation"sv, StylePart::Icon, kIconInformation, "MB_ICONINFORMATION"sv},
    {"vbOKOnly"sv, StylePart::ButtonGroup, kOKOnly, "MB_OK"sv},
    {"vbOKCancel"sv, StylePart::ButtonGroup, kOKCancel, "MB_OKCANCEL"sv},
    {"vbAbortRetryIgnore"sv, StylePart::ButtonGroup, kAbortRetryIgnore, "MB_ABORTRETRYIGNORE"sv},
    {"vbYesNoCancel"sv, StylePart::ButtonGroup, kYesNoCancel, "MB_YESNOCANCEL"sv},
    {"vbYesNo"sv, StylePart::ButtonGroup, kYesNo, "MB_YESNO"sv},
    {"vbRetryCancel"sv, StylePart::ButtonGroup, kRetryCancel, "MB_RETRYCANCEL"sv},
    {"vbDefaultButton1"sv, StylePart::DefaultButton, kDefaultButton1, "MB_DEFBUTTON1"sv},
    {"vbDefaultButton2"sv, StylePart::DefaultButton, kDefaultButton2, "MB_DEFBUTTON2"sv},
    {"vbDefaultButton3"sv, StylePart::DefaultButton, kDefaultButton3, "MB_DEFBUTTON3"sv},
    {"vbApplicationModal"sv, StylePart::Modality, kApplicationModal, "MB_APPLMODAL"sv},
    {"vbSystemModal"sv, StylePart::Modality, kSystemModal, "MB_SYSTEMMODAL"sv},
}};

// The reply values 1 to 7 (msgbox::Reply) and their constants.
struct ReplyConstant {
    std::string_view visualBasic;
    std::string_view libreOffice;
};
constexpr std::array<ReplyConstant, 7> kReplyConstants = {{
    {"vbOK"sv, "IDOK"sv},
    {"vbCancel"sv, "IDCANCEL"sv},
    {"vbAbort"sv, "IDABORT"sv},
    {"vbRetry"sv, "IDRETRY"sv},
    {"vbIgnore"sv, "IDIGNORE"sv},
    {"vbYes"sv, "IDYES"sv},
    {"vbNo"sv, "IDNO"sv},
}};

constexpr LineBreakTerms kVisualBasicBreaks{kCrLfConstant, kCrConstant, kLfConstant};
constexpr LineBreakTerms kLibreOfficeBreaks{"Chr(13) & Chr(10)"sv, "Chr(13)"sv, "Chr(10)"sv};

struct TextConstant {
    std::string_view name;
    std::string_view value;
};

constexpr std::array<TextConstant, 6> kTextConstants = {{
    {kCrLfConstant, "\r\n"sv},
    {kCrConstant, "\r"sv},
    {kLfConstant, "\n"sv},
    {"vbNewLine"sv, "\r\n"sv},
    {"vbTab"sv, "\t"sv},
    {"vbNullString"sv, ""sv},
}};

std::string_view NameOf(StylePart part, Int16 value, Dialect dialect)
{
    for (const StyleConstant& c : kStyleConstants) {
        if (c.part == part && c.value == value)
            return c.NameIn(dialect);
    }
    return {};
}

// The "Case <reply constant>:" lines of each button group in each form, made
// once from the group's buttons and the reply constants.
class CaseLines {
public:
    CaseLines()
    {
        for (std::size_t d = 0; d < 2; ++d) {
            for (int group = 0; group <= kRetryCancel; ++group) {
                const auto buttons = GroupButtons(group);
                Group& g = mGroups[d][static_cast<std::size_t>(group)];
                // Group 0 has no reply block: its OK alone has nothing to tell apart.
                if (group == kOKOnly)
                    continue;
                for (const Reply reply : buttons) {
                    g.text[g.count] = "Case ";
                    g.text[g.count] += ReplyConstantName(reply, static_cast<Dialect>(d));
                    g.text[g.count] += ':';
                    ++g.count;
                }
                for (std::size_t k = 0; k < g.count; ++k)
                    g.lines[k] = g.text[k];
            }
        }
    }
    std::span<const std::string_view> Of(Int16 group, Dialect dialect) const
    {
        if (group < 0 || group > kRetryCancel)
            return {};
        const Group& g = mGroups[static_cast<std::size_t>(dialect)][static_cast<std::size_t>(group)];
        return std::span<const std::string_view>(g.lines.data(), g.count);
    }

private:
    struct Group {
        std::array<std::string, 3> text;
        std::array<std::string_view, 3> lines;
        std::size_t count = 0;
    };
    std::array<std::array<Group, kRetryCancel + 1>, 2> mGroups;
};

constexpr std::array<NamedValue, 5> kIconNames = {{
    {"none"sv, kIconNone},
    {"critical"sv, kIconCritical},
    {"question"sv, kIconQuestion},
    {"exclamation"sv, kIconExclamation},
    {"information"sv, kIconInformation},
}};

constexpr std::array<NamedValue, 6> kButtonGroupNamesForInput = {{
    {"ok"sv, kOKOnly},
    {"ok-cancel"sv, kOKCancel},
    {"abort-retry-ignore"sv, kAbortRetryIgnore},
    {"yes-no-cancel"sv, kYesNoCancel},
    {"yes-no"sv, kYesNo},
    {"retry-cancel"sv, kRetryCancel},
}};

constexpr std::array<Int16, 3> kDefaultButtons = {kDefaultButton1, kDefaultButton2, kDefaultButton3};

} // namespace

bool IsIcon(Int16 value)
{
    return IsTableValue(StylePart::Icon, value);
}

bool IsButtonGroup(Int16 value)
{
    return IsTableValue(StylePart::ButtonGroup, value);
}

bool IsDefaultButton(Int16 value)
{
    return IsTableValue(StylePart::DefaultButton, value);
}

std::optional<Int16> DefaultButtonOfPlace(int place)
{
    if (place < 1 || place > static_cast<int>(kDefaultButtons.size()))
        return std::nullopt;
    return kDefaultButtons[static_cast<std::size_t>(place - 1)];
}

int DefaultButtonPlace(Int16 value)
{
    for (std::size_t i = 0; i < kDefaultButtons.size(); ++i) {
        if (kDefaultButtons[i] == value)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

std::span<const NamedValue> IconNames()
{
    return kIconNames;
}

std::span<const NamedValue> ButtonGroupNames()
{
    return kButtonGroupNamesForInput;
}

std::optional<Int16> ValueOfName(std::span<const NamedValue> names, std::string_view name)
{
    for (const NamedValue& entry : names) {
        if (EqualNoCase(entry.name, name))
            return entry.value;
    }
    return std::nullopt;
}

std::string_view DialectName(Dialect dialect)
{
    return dialect == Dialect::LibreOffice ? "libreoffice" : "vb";
}

std::optional<Dialect> DialectOfName(std::string_view name)
{
    for (const Dialect dialect : {Dialect::VisualBasic, Dialect::LibreOffice}) {
        if (EqualNoCase(DialectName(dialect), name))
            return dialect;
    }
    return std::nullopt;
}

std::string_view IconConstantName(Int16 value, Dialect dialect)
{
    return NameOf(StylePart::Icon, value, dialect);
}

std::string_view ButtonGroupConstantName(Int16 value, Dialect dialect)
{
    return NameOf(StylePart::ButtonGroup, value, dialect);
}

std::string_view DefaultButtonConstantName(Int16 value, Dialect dialect)
{
    return NameOf(StylePart::DefaultButton, value, dialect);
}

std::string_view ModalityConstantName(Int16 value, Dialect dialect)
{
    // Application modality is the default and goes without a name in code.
    return value == kApplicationModal ? std::string_view{} : NameOf(StylePart::Modality, value, dialect);
}

std::span<const std::string_view> ReplyCases(Int16 buttonGroup, Dialect dialect)
{
    static const CaseLines lines;
    return lines.Of(buttonGroup, dialect);
}

std::string_view ReplyConstantName(int reply, Dialect dialect)
{
    if (reply < 1 || reply > static_cast<int>(kReplyConstants.size()))
        return {};
    const ReplyConstant& c = kReplyConstants[static_cast<std::size_t>(reply - 1)];
    return dialect == Dialect::LibreOffice ? c.libreOffice : c.visualBasic;
}

int ReplyOfConstant(std::string_view name, Dialect dialect)
{
    for (std::size_t i = 0; i < kReplyConstants.size(); ++i) {
        const ReplyConstant& c = kReplyConstants[i];
        if (EqualNoCase(dialect == Dialect::LibreOffice ? c.libreOffice : c.visualBasic, name))
            return static_cast<int>(i) + 1;
    }
    return 0;
}

const LineBreakTerms& LineBreakTermsOf(Dialect dialect)
{
    return dialect == Dialect::LibreOffice ? kLibreOfficeBreaks : kVisualBasicBreaks;
}

int ButtonCount(Int16 buttonGroup)
{
    return static_cast<int>(GroupButtons(buttonGroup).size());
}

Int16 StyleNumber(Int16 icon, Int16 buttonGroup, Int16 defaultButton, Int16 modality)
{
    // Values read back from a damaged settings store may lie outside the
    // tables; their sum wraps around like the 16-bit integer it is, instead
    // of overflowing.
    const int sum = int{icon} + int{buttonGroup} + int{defaultButton} + int{modality};
    return static_cast<Int16>(static_cast<std::uint16_t>(sum & 0xFFFF));
}

std::span<const StyleConstant> StyleConstants()
{
    return kStyleConstants;
}

const StyleConstant* FindStyleConstant(std::string_view name, Dialect dialect)
{
    for (const StyleConstant& c : kStyleConstants) {
        if (EqualNoCase(c.NameIn(dialect), name))
            return &c;
    }
    return nullptr;
}

bool IsTableValue(StylePart part, Int16 value)
{
    return (part == StylePart::Icon && value == kIconNone) || !NameOf(part, value, Dialect::VisualBasic).empty();
}

StyleSplit SplitStyle(long long style)
{
    // The bits of each part as the message box reads them: the button group
    // in the lowest four, then the icon, the default button and the modality.
    StyleSplit split;
    split.buttonGroup = static_cast<int>(style & 0xF);
    split.icon = static_cast<int>(style & 0xF0);
    split.defaultButton = static_cast<int>(style & 0xF00);
    split.modality = static_cast<int>(style & 0x3000);
    split.rest = style & ~0x3FFFLL;
    return split;
}

const std::string_view* FindTextConstant(std::string_view name)
{
    for (const TextConstant& c : kTextConstants) {
        if (EqualNoCase(c.name, name))
            return &c.value;
    }
    return nullptr;
}

} // namespace msgbox
