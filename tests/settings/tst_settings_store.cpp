// The settings store's rules: reading numbers back from stored texts, the
// window position, the store calls with their failure notice, and the
// recent-entry lists of the step-3 combo boxes.
#include "fake_desktop.h"
#include "item_lists.h"
#include "leading_number.h"
#include "settings_store.h"
#include "window_position.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace settings;
using platform::FakeDesktop;

using StoredKeys = QMap<QString, QString>;
// Lets a map from key to value serve as a test data column; saveItemList and loadItemList use it
// for the keys of one section.
Q_DECLARE_METATYPE(StoredKeys)

namespace {

// Extremes for the rows that check that out-of-range values saturate rather than wrap.
constexpr qint32 kInt32Max = std::numeric_limits<qint32>::max();
constexpr qint32 kInt32Min = std::numeric_limits<qint32>::min();
constexpr double kInf = std::numeric_limits<double>::infinity();

} // namespace

class TestSettingsStore : public QObject {
    Q_OBJECT
private slots:
    void init();

    void noDesktopWithoutTheToolkit();

    void leadingNumber_data();
    void leadingNumber();
    void hasLeadingNumber_data();
    void hasLeadingNumber();
    void readMaxItems_data();
    void readMaxItems();
    void roundHalfEven_data();
    void roundHalfEven();
    void toInt16_data();
    void toInt16();

    void parseWindowPosition_data();
    void parseWindowPosition();
    void clampWindowPosition_data();
    void clampWindowPosition();
    void formatWindowPosition_data();
    void formatWindowPosition();

    void readAndWriteUnderTheApplicationName();
    void failingStoreTellsOnceAndReportsFailure();

    void maintainItemList_data();
    void maintainItemList();
    void mergedItemList_data();
    void mergedItemList();
    void saveItemList_data();
    void saveItemList();
    void loadItemList_data();
    void loadItemList();
};

void TestSettingsStore::init()
{
    // The store's failure message is shown once until this reset, as
    // failingStoreTellsOnceAndReportsFailure shows, so without it a failure in one test would
    // silence the message in the next.
    ResetStoreFailureNotice();
}

// The store needs Qt Core and the desktop interface only: this suite loads no
// Qt implementation, so until a desktop is set there is none, and restoring
// the default after one was set leaves none again.
void TestSettingsStore::noDesktopWithoutTheToolkit()
{
    // With no desktop set, asking for one throws platform::Error instead of giving a default.
    QVERIFY_THROWS_EXCEPTION(platform::Error, platform::Desktop());
    FakeDesktop fake;
    // SetDesktop returns the desktop it replaces: none at first, then the fake when the null one
    // is put back.
    QCOMPARE(platform::SetDesktop(&fake), nullptr);
    QCOMPARE(&platform::Desktop(), &fake);
    QCOMPARE(platform::SetDesktop(nullptr), &fake);
    QVERIFY_THROWS_EXCEPTION(platform::Error, platform::Desktop());
}

void TestSettingsStore::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    // Blanks, tabs and line feeds are skipped anywhere, even among the digits or after the sign;
    // then one sign, digits and one decimal point are read up to the first other character, so a
    // comma, a second point, an e or a letter ends the number, and nothing readable gives 0.
    QTest::newRow("blank inside the digits") << "12 34x" << 1234.0;
    QTest::newRow("sign and fraction, stops at comma") << "-7.5,3" << -7.5;
    QTest::newRow("comma first") << ",3" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("tabs and line feeds ignored") << "\t\n 4\t2" << 42.0;
    QTest::newRow("blank between sign and digits") << "- 3" << -3.0;
    QTest::newRow("plus sign") << "+8" << 8.0;
    // A carriage return is not among the skipped characters, so it ends the reading before the 5
    // and the result is 0.
    QTest::newRow("carriage return is not ignored") << "\r5" << 0.0;
    QTest::newRow("second point stops") << "3.4.5" << 3.4;
    QTest::newRow("comma is no decimal point") << "1,5" << 1.0;
    QTest::newRow("fraction without whole part") << ".5" << 0.5;
    QTest::newRow("trailing point") << "5." << 5.0;
    QTest::newRow("two signs") << "--5" << 0.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("exponent not read") << "1e3" << 1.0;
    QTest::newRow("hexadecimal prefix not read") << "&H10" << 0.0;
    QTest::newRow("C hexadecimal not read") << "0x1F" << 0.0;
    // Too many digits for a double come back as infinity of the matching sign, and a value too
    // small for a double as 0.
    QTest::newRow("digits beyond a double") << QString(400, u'9') << kInf;
    QTest::newRow("negative digits beyond a double") << u'-' + QString(400, u'9') << -kInf;
    QTest::newRow("long zero fraction") << "0." + QString(400, u'0') + "1" << 0.0;
}

void TestSettingsStore::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(LeadingNumber(text), expected);
}

void TestSettingsStore::hasLeadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");

    // True only when at least one digit is read before reading stops; a sign and a point with no
    // digit, as in "-.", are not enough.
    QTest::newRow("digits") << " 12x" << true;
    QTest::newRow("zero") << "0" << true;
    QTest::newRow("signed fraction") << "- .5" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks") << "  " << false;
    QTest::newRow("sign and point only") << "-." << false;
    QTest::newRow("letters first") << "x12" << false;
}

void TestSettingsStore::hasLeadingNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(HasLeadingNumber(text), expected);
}

void TestSettingsStore::readMaxItems_data()
{
    QTest::addColumn<QString>("stored");   // null: no key
    QTest::addColumn<int>("expected");

    // A missing, empty or non-numeric value gives the default of 5; a number is rounded half to
    // even, so 7.5 gives 8, and then held within 0 to 20, so −3 gives 0 and 99 gives 20.
    QTest::newRow("missing") << QString() << 5;
    QTest::newRow("within") << "12" << 12;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("above the dialog's range") << "99" << 20;
    QTest::newRow("negative") << "-3" << 0;
    QTest::newRow("half to even") << "7.5" << 8;
    QTest::newRow("not a number") << "many" << 5;
    QTest::newRow("empty") << "" << 5;
}

void TestSettingsStore::readMaxItems()
{
    QFETCH(QString, stored);
    QFETCH(int, expected);
    FakeDesktop fake;
    // Installs the fake for this test, so the store reads and writes fake.settings, keyed by
    // application, section and key.
    platform::DesktopScope scope(fake);
    if (!stored.isNull())
        fake.settings["Tolva Message Box Wizard"]["Options"]["Max Items"] = stored;
    QCOMPARE(int(ReadMaxItems()), expected);
}

void TestSettingsStore::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint32>("expected");

    // An exact half goes to the even neighbour: 1425.5 and 1426.5 both give 1426, −2.5 gives −2,
    // −3.5 gives −4, and both 0.5 and −0.5 give 0.
    QTest::newRow("1425.5") << 1425.5 << 1426;
    QTest::newRow("1426.5") << 1426.5 << 1426;
    QTest::newRow("-2.5") << -2.5 << -2;
    QTest::newRow("-3.5") << -3.5 << -4;
    QTest::newRow("0.5") << 0.5 << 0;
    QTest::newRow("-0.5") << -0.5 << 0;
    QTest::newRow("just below a half") << 2.4999 << 2;
    QTest::newRow("just above a half") << 2.5001 << 3;
    // Beyond the int32 range, infinities included, the result sticks at the nearest end;
    // −2147483648.5 rounds to the even −2147483648, which is kInt32Min itself.
    QTest::newRow("largest int32") << 2147483647.0 << kInt32Max;
    QTest::newRow("above int32") << 2147483648.0 << kInt32Max;
    QTest::newRow("half below int32 max") << 2147483646.5 << 2147483646;
    QTest::newRow("smallest int32 half") << -2147483648.5 << kInt32Min;
    QTest::newRow("far below int32") << -1e20 << kInt32Min;
    QTest::newRow("infinity") << kInf << kInt32Max;
    QTest::newRow("minus infinity") << -kInf << kInt32Min;
}

void TestSettingsStore::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(qint32, expected);
    QCOMPARE(RoundHalfEven(value), expected);
}

void TestSettingsStore::toInt16_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    // The expected values read the text as LeadingNumber does, blanks inside included, round half
    // to even, then hold the result within −32768 to 32767; text with no number gives 0.
    QTest::newRow("plain") << "4096" << 4096;
    QTest::newRow("blank inside") << " 1 6" << 16;
    QTest::newRow("half to even down") << "2.5" << 2;
    QTest::newRow("half to even up") << "1.5" << 2;
    QTest::newRow("largest") << "32767" << 32767;
    QTest::newRow("one above the range") << "32768" << 32767;
    QTest::newRow("far above") << "99999999999" << 32767;
    QTest::newRow("smallest") << "-32768" << -32768;
    QTest::newRow("below the range") << "-40000" << -32768;
    QTest::newRow("not a number") << "abc" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestSettingsStore::toInt16()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(int(ToInt16(text)), expected);
}

// Screen 1024 x 768 pixels in twips, the options dialog's 3975 x 4335 twips.
void TestSettingsStore::parseWindowPosition_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("expected");

    // x is read from the text before the first comma and y from the text after it, up to any next
    // comma, each rounded half to even into int32; a missing part gives 0, and −0.5 rounds to 0.
    QTest::newRow("as written") << "1425,4455" << QPoint(1425, 4455);
    QTest::newRow("negative as written") << "-640,-480" << QPoint(-640, -480);
    QTest::newRow("fraction up to even") << "1425.5,4455" << QPoint(1426, 4455);
    QTest::newRow("fraction down to even") << "1426.5,-0.5" << QPoint(1426, 0);
    QTest::newRow("two commas") << "100,200,300" << QPoint(100, 200);
    QTest::newRow("no comma") << "100" << QPoint(100, 0);
    QTest::newRow("empty") << "" << QPoint(0, 0);
    QTest::newRow("nothing before the comma") << ",50" << QPoint(0, 50);
    QTest::newRow("not numbers") << "abc,def" << QPoint(0, 0);
    QTest::newRow("blanks inside") << "1 000, 2 000" << QPoint(1000, 2000);
    QTest::newRow("beyond int32") << "99999999999,-99999999999" << QPoint(kInt32Max, kInt32Min);
}

void TestSettingsStore::parseWindowPosition()
{
    QFETCH(QString, text);
    QFETCH(QPoint, expected);
    QCOMPARE(ParseWindowPosition(text), expected);
}

void TestSettingsStore::clampWindowPosition_data()
{
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("expected");

    // The screen at 665 is 15360 × 11520 twips, so a dialog of 3975 × 4335 may sit at x 0 to 11385
    // and y 0 to 7185.
    const QSize dialog(3975, 4335);
    const QSize huge(16000, 12000);
    QTest::newRow("inside") << QPoint(100, 200) << dialog << QPoint(100, 200);
    QTest::newRow("left of and above") << QPoint(-15, -1) << dialog << QPoint(0, 0);
    QTest::newRow("beyond") << QPoint(20000, 9000) << dialog << QPoint(11385, 7185);
    QTest::newRow("at the far edge") << QPoint(11385, 7185) << dialog << QPoint(11385, 7185);
    // The int32 extremes must be held to the range without overflow: x max gives 11385, y min
    // gives 0.
    QTest::newRow("int32 extremes") << QPoint(kInt32Max, kInt32Min) << dialog << QPoint(11385, 0);
    // A window larger than the screen is centred whatever was stored: (15360 − 16000) / 2 = −640,
    // (11520 − 12000) / 2 = −480.
    QTest::newRow("larger than the screen") << QPoint(50, 50) << huge << QPoint(-640, -480);
    QTest::newRow("larger, negative stored") << QPoint(-50, -50) << huge << QPoint(-640, -480);
}

void TestSettingsStore::clampWindowPosition()
{
    QFETCH(QPoint, position);
    QFETCH(QSize, window);
    QFETCH(QPoint, expected);
    QCOMPARE(ClampWindowPosition(position, QSize(15360, 11520), window), expected);
}

void TestSettingsStore::formatWindowPosition_data()
{
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QString>("expected");

    // Written as x, a comma and y with no blanks, which ParseWindowPosition reads back unchanged.
    QTest::newRow("plain") << QPoint(1425, 4455) << "1425,4455";
    QTest::newRow("negative") << QPoint(-640, -480) << "-640,-480";
    QTest::newRow("origin") << QPoint(0, 0) << "0,0";
}

void TestSettingsStore::formatWindowPosition()
{
    QFETCH(QPoint, position);
    QFETCH(QString, expected);
    QCOMPARE(FormatWindowPosition(position), expected);
    QCOMPARE(ParseWindowPosition(expected), position);
}

void TestSettingsStore::readAndWriteUnderTheApplicationName()
{
    FakeDesktop fake;
    platform::DesktopScope scope(fake);

    // Nothing is stored yet, so both reads give their defaults.
    QCOMPARE(ReadSetting(kSectionSettings, kKeyHelpContextID, "dflt"), QString("dflt"));
    QCOMPARE(int(ReadInt16(kSectionOptions, kKeyMaxItems, 5)), 5);

    QVERIFY(WriteSetting(kSectionOptions, kKeyMaxItems, "12"));
    QVERIFY(WriteSetting(kSectionSettings, kKeyIcon, "abc"));
    // The store keeps its keys under the application name, with the section "Options" and the key
    // "Max Items".
    QCOMPARE(fake.settings.value("Tolva Message Box Wizard").value("Options").value("Max Items"),
             QString("12"));
    QCOMPARE(int(ReadInt16(kSectionOptions, kKeyMaxItems, 5)), 12);
    // A stored text that is no number gives 0, not the default 64: the default applies only to a
    // missing key.
    QCOMPARE(int(ReadInt16(kSectionSettings, kKeyIcon, 64)), 0);

    // A SettingsWrite gathers changes that Commit applies and reports on; deleting Options leaves
    // the Settings section intact.
    QVERIFY(SettingsWrite().DeleteSection(kSectionOptions).Commit());
    QCOMPARE(int(ReadInt16(kSectionOptions, kKeyMaxItems, 5)), 5);
    QCOMPARE(ReadSetting(kSectionSettings, kKeyIcon, QString()), QString("abc"));
    // Deleting a section that does not exist still counts as success and shows no message.
    QVERIFY(SettingsWrite().DeleteSection(QStringLiteral("No Such Section")).Commit());   // no failure
    QVERIFY(fake.msgBoxes.isEmpty());
}

void TestSettingsStore::failingStoreTellsOnceAndReportsFailure()
{
    FakeDesktop fake;
    platform::DesktopScope scope(fake);
    fake.settings["Tolva Message Box Wizard"]["Titles"]["0"] = "kept";
    fake.failSettingsWrites = true;

    // A deletion alone never counts as a failure.
    QVERIFY(SettingsWrite().DeleteSection(kSectionTitles).Commit());
    QVERIFY(fake.msgBoxes.isEmpty());

    // The first failed write shows exactly one message, naming the store file, with style 48 and
    // no title of its own.
    QVERIFY(!WriteSetting(kSectionOptions, kKeyMaxItems, "7"));
    QCOMPARE(fake.msgBoxes.size(), 1);
    const auto& told = fake.msgBoxes.front();
    QVERIFY2(told.prompt.contains("could not be saved"), qPrintable(told.prompt));
    QVERIFY2(told.prompt.contains(StoreLocation()), qPrintable(told.prompt));
    QVERIFY(StoreLocation().endsWith("Tolva Message Box Wizard.ini"));
    QCOMPARE(told.style, 48);
    QVERIFY(!told.title.has_value());

    // A second failure adds no message, and the failed write left nothing to read.
    QVERIFY(!WriteSetting(kSectionSettings, kKeyIcon, "16"));
    QCOMPARE(fake.msgBoxes.size(), 1);
    QCOMPARE(ReadSetting(kSectionOptions, kKeyMaxItems, "none"), QString("none"));

    // A store that works again is written without a word.
    fake.failSettingsWrites = false;
    QVERIFY(WriteSetting(kSectionOptions, kKeyMaxItems, "7"));
    QCOMPARE(ReadSetting(kSectionOptions, kKeyMaxItems, "none"), QString("7"));
    fake.failSettingsWrites = true;
    QVERIFY(!WriteSetting(kSectionOptions, kKeyMaxItems, "8"));
    QCOMPARE(fake.msgBoxes.size(), 1);

    // Only ResetStoreFailureNotice re-arms it, so the next failure shows a second message.
    ResetStoreFailureNotice();
    QVERIFY(!WriteSetting(kSectionOptions, kKeyMaxItems, "9"));
    QCOMPARE(fake.msgBoxes.size(), 2);
}

void TestSettingsStore::maintainItemList_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxItems");
    QTest::addColumn<QStringList>("expected");

    const QStringList five{"1", "2", "3", "4", "5"};
    // The text goes to the top and the first exactly equal entry leaves its old place, letter case
    // and blanks counting; a new text added to a list already holding max or more entries removes
    // the entry at index max − 1, so the length stays the same; a max of 0 or less removes
    // nothing, and an empty text changes nothing.
    QTest::newRow("first entry of an empty list") << QStringList() << "a" << 5 << QStringList{"a"};
    QTest::newRow("re-used entry moves to the top")
        << QStringList{"a", "b", "c"} << "b" << 5 << QStringList{"b", "a", "c"};
    QTest::newRow("letter case makes a new entry")
        << QStringList{"abc"} << "ABC" << 5 << QStringList{"ABC", "abc"};
    QTest::newRow("outer blanks make a new entry")
        << QStringList{"abc"} << " abc " << 5 << QStringList{" abc ", "abc"};
    QTest::newRow("full list, new text") << five << "new" << 5
                                         << QStringList{"new", "1", "2", "3", "4"};
    QTest::newRow("full list, re-used entry 2") << five << "3" << 5
                                                << QStringList{"3", "1", "2", "4", "5"};
    QTest::newRow("only the first equal entry goes")
        << QStringList{"a", "b", "a"} << "a" << 5 << QStringList{"a", "b", "a"};
    QTest::newRow("max 0 never removes") << QStringList{"1", "2"} << "x" << 0
                                         << QStringList{"x", "1", "2"};
    // With a max of 2, the entry at index 1 ("2") goes, and the list keeps its five entries.
    QTest::newRow("lowered to 2 keeps its length") << five << "x" << 2
                                                   << QStringList{"x", "1", "3", "4", "5"};
    QTest::newRow("max 1 replaces the top") << QStringList{"1", "2", "3"} << "x" << 1
                                            << QStringList{"x", "2", "3"};
    QTest::newRow("negative max removes nothing") << QStringList{"1", "2"} << "x" << -3
                                                  << QStringList{"x", "1", "2"};
    QTest::newRow("smallest max") << QStringList{"1"} << "x" << -32768 << QStringList{"x", "1"};
    QTest::newRow("empty text changes nothing") << QStringList{"a", "b"} << "" << 5 << QStringList{"a", "b"};
}

void TestSettingsStore::maintainItemList()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, text);
    QFETCH(int, maxItems);
    QFETCH(QStringList, expected);

    // The int column is cut down to the store's 16-bit count, which is why the smallest row uses
    // −32768.
    QCOMPARE(MaintainedItemList(entries, text, Int16(maxItems)), expected);
}

void TestSettingsStore::mergedItemList_data()
{
    QTest::addColumn<QStringList>("shown");    // the window's list at the save
    QTest::addColumn<QStringList>("used");     // put at the top in this window, in that order
    QTest::addColumn<QStringList>("stored");   // what the store holds at the save
    QTest::addColumn<QStringList>("expected");

    // The result is the used entries that are still shown, each once and in the order shown,
    // followed by the stored entries not among them, in stored order; a used entry that is no
    // longer shown is dropped, and a shown entry that was not used is not brought back.
    QTest::newRow("nothing used: the store as it is")
        << QStringList{"A", "B"} << QStringList{} << QStringList{"N", "A", "B"} << QStringList{"N", "A", "B"};
    QTest::newRow("new entry above what the other saved")
        << QStringList{"mine", "A"} << QStringList{"mine"} << QStringList{"theirs", "A"}
        << QStringList{"mine", "theirs", "A"};
    QTest::newRow("used entries in the order shown, not the order used")
        << QStringList{"b", "a", "X"} << QStringList{"a", "b"} << QStringList{"X"}
        << QStringList{"b", "a", "X"};
    QTest::newRow("re-used entry leaves its old place in the store")
        << QStringList{"C", "A", "B"} << QStringList{"C"} << QStringList{"A", "B", "C"}
        << QStringList{"C", "A", "B"};
    QTest::newRow("entry used twice counts once")
        << QStringList{"a", "b"} << QStringList{"a", "b", "a"} << QStringList{} << QStringList{"a", "b"};
    QTest::newRow("used entry that the cap pushed out of the window stays out")
        << QStringList{"f", "e"} << QStringList{"d", "e", "f"} << QStringList{} << QStringList{"f", "e"};
    QTest::newRow("entry dropped from the store by the other is not brought back")
        << QStringList{"old", "A"} << QStringList{} << QStringList{"new", "A"} << QStringList{"new", "A"};
    QTest::newRow("store emptied: only the used entries")
        << QStringList{"mine", "A"} << QStringList{"mine"} << QStringList{} << QStringList{"mine"};
    QTest::newRow("letter case and blanks make other entries")
        << QStringList{"abc"} << QStringList{"abc"} << QStringList{"ABC", " abc", "abc"}
        << QStringList{"abc", "ABC", " abc"};
}

void TestSettingsStore::mergedItemList()
{
    QFETCH(QStringList, shown);
    QFETCH(QStringList, used);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, expected);
    QCOMPARE(MergedItemList(shown, used, stored), expected);
}

void TestSettingsStore::saveItemList_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("maxItems");
    QTest::addColumn<StoredKeys>("expected");

    // Keys "0", "1" and so on take the first max entries in order; a max of 0 or less writes no
    // key, and texts are stored exactly as given.
    QTest::newRow("fewer than max") << QStringList{"a", "b", "c"} << 5
                                    << StoredKeys{{"0", "a"}, {"1", "b"}, {"2", "c"}};
    QTest::newRow("capped at max") << QStringList{"1", "2", "3", "4", "5"} << 2
                                   << StoredKeys{{"0", "1"}, {"1", "2"}};
    QTest::newRow("max 0 saves nothing") << QStringList{"a"} << 0 << StoredKeys{};
    QTest::newRow("negative max saves nothing") << QStringList{"a"} << -3 << StoredKeys{};
    QTest::newRow("texts unchanged") << QStringList{" spaced ", "a,b"} << 5
                                     << StoredKeys{{"0", " spaced "}, {"1", "a,b"}};
}

void TestSettingsStore::saveItemList()
{
    QFETCH(QStringList, entries);
    QFETCH(int, maxItems);
    QFETCH(StoredKeys, expected);

    FakeDesktop fake;
    platform::DesktopScope scope(fake);
    SettingsWrite save;
    // SaveItemList only adds to the pending write; the fake's Titles section is checked after
    // Commit applies it.
    SaveItemList(entries, kSectionTitles, Int16(maxItems), save);
    QVERIFY(save.Commit());
    QCOMPARE(fake.settings.value("Tolva Message Box Wizard").value("Titles"), expected);
}

void TestSettingsStore::loadItemList_data()
{
    QTest::addColumn<StoredKeys>("stored");
    QTest::addColumn<int>("maxItems");
    QTest::addColumn<QStringList>("expected");

    // Keys "0" up to max − 1 are read in order; missing keys and empty values are skipped so the
    // list closes up, key 5 is not read with a max of 5, and a max of 0 or less reads nothing.
    const StoredKeys three{{"0", "a"}, {"1", "b"}, {"2", "c"}};
    QTest::newRow("in key order") << three << 5 << QStringList{"a", "b", "c"};
    QTest::newRow("gap closed up") << StoredKeys{{"0", "a"}, {"2", "c"}} << 5
                                   << QStringList{"a", "c"};
    QTest::newRow("empty values skipped") << StoredKeys{{"0", ""}, {"1", "b"}} << 5
                                          << QStringList{"b"};
    QTest::newRow("keys beyond max not read") << three << 2 << QStringList{"a", "b"};
    QTest::newRow("key at max not read") << StoredKeys{{"0", "a"}, {"5", "f"}} << 5
                                         << QStringList{"a"};
    QTest::newRow("max 0 reads nothing") << three << 0 << QStringList();
    QTest::newRow("negative max reads nothing") << three << -1 << QStringList();
}

void TestSettingsStore::loadItemList()
{
    QFETCH(StoredKeys, stored);
    QFETCH(int, maxItems);
    QFETCH(QStringList, expected);

    FakeDesktop fake;
    platform::DesktopScope scope(fake);
    fake.settings["Tolva Message Box Wizard"]["Help Files"] = stored;
    // The rows are stored as the Help Files section under the application name before the list is
    // loaded.
    QCOMPARE(LoadItemList(kSectionHelpFiles, Int16(maxItems)), expected);
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settings_store.moc"
