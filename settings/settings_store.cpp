#include "settings_store.h"

#include "desktop.h"
#include "user_settings.h"

#include <QComboBox>
#include <QDir>
#include <QSignalBlocker>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace settings {

namespace {

bool IsIgnoredSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Set once the user has been told that the store cannot be written.
bool gToldAboutFailingStore = false;

void TellAboutFailingStore()
{
    if (gToldAboutFailingStore)
        return;
    gToldAboutFailingStore = true;
    const QString prompt =
        QStringLiteral("Your wizard settings could not be saved to %1. The wizard keeps working, "
                       "but these settings will not be remembered.")
            .arg(StoreLocation());
    platform::Desktop().MsgBox(prompt, 48);   // exclamation, OK only, the program's title
}

} // namespace

namespace {

// The characters of the leading number without the ignored spaces, its sign
// apart; empty when there are no digits.
struct NumberText {
    std::string digits;   // digits and at most one full stop
    bool negative = false;
    bool nonZeroBeforePoint = false;
};

NumberText ScanLeadingNumber(QStringView text)
{
    NumberText out;
    std::string& number = out.digits;
    bool signSeen = false;
    bool pointSeen = false;
    bool digitSeen = false;
    for (const QChar c : text) {
        if (IsIgnoredSpace(c))
            continue;
        if ((c == u'+' || c == u'-') && !signSeen && !pointSeen && !digitSeen) {
            signSeen = true;
            out.negative = (c == u'-');
            continue;
        }
        if (IsDigit(c)) {
            digitSeen = true;
            if (!pointSeen && c != u'0')
                out.nonZeroBeforePoint = true;
            number.push_back(char(c.unicode()));
            continue;
        }
        if (c == u'.' && !pointSeen) {
            pointSeen = true;
            number.push_back('.');
            continue;
        }
        break;
    }
    if (!digitSeen)
        number.clear();
    return out;
}

} // namespace

bool HasLeadingNumber(QStringView text)
{
    return !ScanLeadingNumber(text).digits.empty();
}

double LeadingNumber(QStringView text)
{
    // The scanned characters are converted in the C locale, so a full stop is
    // the decimal point whatever the user's locale says.
    const NumberText scanned = ScanLeadingNumber(text);
    if (scanned.digits.empty())
        return 0.0;

    double value = 0.0;
    const char* first = scanned.digits.data();
    const char* last = first + scanned.digits.size();
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::fixed);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Too many digits for a double: either huge (digits before the point)
        // or a fraction too small to tell from zero.
        value = scanned.nonZeroBeforePoint ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (error != std::errc()) {
        value = 0.0;
    }
    return scanned.negative ? -value : value;
}

qint32 RoundHalfEven(double value)
{
    constexpr double kMin = double(std::numeric_limits<qint32>::min());
    constexpr double kMax = double(std::numeric_limits<qint32>::max());
    if (std::isnan(value))
        return 0;
    double rounded = std::floor(value);
    const double fraction = value - rounded;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0.0))
        rounded += 1.0;
    if (rounded <= kMin)
        return std::numeric_limits<qint32>::min();
    if (rounded >= kMax)
        return std::numeric_limits<qint32>::max();
    return qint32(rounded);
}

Int16 ToInt16(const QString& text)
{
    const qint32 n = RoundHalfEven(LeadingNumber(text));
    if (n < std::numeric_limits<Int16>::min())
        return std::numeric_limits<Int16>::min();
    if (n > std::numeric_limits<Int16>::max())
        return std::numeric_limits<Int16>::max();
    return Int16(n);
}

QString ReadSetting(const QString& section, const QString& key, const QString& defaultValue)
{
    return platform::Desktop().GetSetting(kAppName, section, key, defaultValue);
}

Int16 ReadInt16(const QString& section, const QString& key, Int16 defaultValue)
{
    return ToInt16(ReadSetting(section, key, QString::number(defaultValue)));
}

bool WriteSetting(const QString& section, const QString& key, const QString& value)
{
    if (platform::Desktop().SaveSetting(kAppName, section, key, value))
        return true;
    TellAboutFailingStore();
    return false;
}

void DeleteSection(const QString& section)
{
    // A section that does not exist, or a store that cannot be written: either
    // way the writes that follow decide whether the user hears of it.
    (void)platform::Desktop().DeleteSetting(kAppName, section);
}

void ResetStoreFailureNotice()
{
    gToldAboutFailingStore = false;
}

QString StoreLocation()
{
    const QString path = platform::SettingsFilePath(kAppName);
    if (path.isEmpty())
        return QStringLiteral("the settings store");
    return QDir::toNativeSeparators(path);
}

Int16 ReadMaxItems()
{
    const QString text =
        ReadSetting(kSectionOptions, kKeyMaxItems, QString::number(kMaxItemsDefault));
    if (!HasLeadingNumber(text))
        return kMaxItemsDefault;
    const Int16 n = ToInt16(text);
    return n < 0 ? Int16(0) : n > kMaxItemsLimit ? kMaxItemsLimit : n;
}

// --- window position

namespace {

qint32 SaturateToInt32(qint64 value)
{
    if (value < std::numeric_limits<qint32>::min())
        return std::numeric_limits<qint32>::min();
    if (value > std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::max();
    return qint32(value);
}

qint32 ClampCoordinate(qint32 value, int screen, int window)
{
    const qint64 upper = qint64(screen) - qint64(window);
    qint64 v = value;
    if (v < 0)
        v = 0;
    if (v > upper)
        v = upper;
    return SaturateToInt32(v);
}

} // namespace

QPoint ParseWindowPosition(const QString& text)
{
    const qsizetype comma = text.indexOf(u',');
    if (comma < 0)
        return QPoint(RoundHalfEven(LeadingNumber(text)), 0);
    const QStringView view(text);
    return QPoint(RoundHalfEven(LeadingNumber(view.left(comma))),
                  RoundHalfEven(LeadingNumber(view.mid(comma + 1))));
}

QPoint ClampWindowPosition(QPoint position, QSize screen, QSize window)
{
    return QPoint(ClampCoordinate(position.x(), screen.width(), window.width()),
                  ClampCoordinate(position.y(), screen.height(), window.height()));
}

QString FormatWindowPosition(QPoint position)
{
    return QString::number(position.x()) + u',' + QString::number(position.y());
}

// --- recent-entry lists

Int16 LesserOf(Int16 a, Int16 b)
{
    return a < b ? a : b;
}

namespace {

Int16 CountAsInt16(int count)
{
    return count > std::numeric_limits<Int16>::max() ? std::numeric_limits<Int16>::max()
                                                     : Int16(count);
}

} // namespace

void MaintainItemList(QComboBox* combo, Int16 maxItems)
{
    if (!combo)
        return;
    const QString text = combo->currentText();
    if (text.isEmpty())
        return;

    // At most one entry equal to the text makes way for it.
    const int count = combo->count();
    for (int i = 0; i < count; ++i) {
        if (combo->itemText(i) == text) {
            combo->removeItem(i);
            break;
        }
    }

    // The cap removes the entry at index maxItems - 1, and only that one.
    const int k = int(maxItems) - 1;
    if (combo->count() > k && k > -1)
        combo->removeItem(k);

    combo->insertItem(0, text);
    combo->setCurrentIndex(0);
}

void SaveItemList(const QComboBox* combo, const QString& section, Int16 maxItems)
{
    if (!combo)
        return;
    const int n = LesserOf(maxItems, CountAsInt16(combo->count()));
    for (int i = 0; i < n; ++i)
        WriteSetting(section, QString::number(i), combo->itemText(i));
}

void LoadItemList(QComboBox* combo, const QString& section, Int16 maxItems)
{
    if (!combo)
        return;
    // Appending to an empty combo box would select the first entry and show it
    // as the edit text; loading changes neither.
    const QSignalBlocker blocker(combo);
    const int index = combo->currentIndex();
    const QString editText = combo->currentText();
    for (int i = 0; i < int(maxItems); ++i) {
        const QString entry = ReadSetting(section, QString::number(i), QString());
        if (!entry.isEmpty())
            combo->addItem(entry);
    }
    if (combo->currentIndex() != index) {
        combo->setCurrentIndex(index);
        if (combo->isEditable())
            combo->setEditText(editText);
    }
}

} // namespace settings
