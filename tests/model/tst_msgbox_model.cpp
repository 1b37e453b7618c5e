// The message box style tables: constant names, reply cases, button counts,
// style numbers, table membership, button places and the names for input;
// and what a box of a style shows (icon, buttons, default, Escape).

#include "msgbox_decision.h"
#include "msgbox_model.h"

#include <QStringList>
#include <QTest>

#include <vector>

using msgbox::Int16;

namespace {

QString Str(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

class TestMsgBoxModel : public QObject {
    Q_OBJECT

private slots:
    void constantNames_data();
    void constantNames();
    void replyCases_data();
    void replyCases();
    void styleNumber_data();
    void styleNumber();
    void styleNumberIsBitwiseOrOfTableValues();
    void tableMembership_data();
    void tableMembership();
    void defaultButtonPlaces_data();
    void defaultButtonPlaces();
    void valueOfName_data();
    void valueOfName();
    void everyTableValueHasOneName();
    void decision_data();
    void decision();
};

void TestMsgBoxModel::constantNames_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("name");

    QTest::newRow("icon 64") << "icon" << 64 << "vbInformation";
    QTest::newRow("icon 48") << "icon" << 48 << "vbExclamation";
    QTest::newRow("icon 32") << "icon" << 32 << "vbQuestion";
    QTest::newRow("icon 16") << "icon" << 16 << "vbCritical";
    QTest::newRow("icon 0 has no name") << "icon" << 0 << "";
    QTest::newRow("icon 8 outside table") << "icon" << 8 << "";
    QTest::newRow("icon -64 outside table") << "icon" << -64 << "";

    QTest::newRow("group 0") << "group" << 0 << "vbOKOnly";
    QTest::newRow("group 1") << "group" << 1 << "vbOKCancel";
    QTest::newRow("group 2") << "group" << 2 << "vbAbortRetryIgnore";
    QTest::newRow("group 3") << "group" << 3 << "vbYesNoCancel";
    QTest::newRow("group 4") << "group" << 4 << "vbYesNo";
    QTest::newRow("group 5") << "group" << 5 << "vbRetryCancel";
    QTest::newRow("group 6 outside table") << "group" << 6 << "";
    QTest::newRow("group -1 outside table") << "group" << -1 << "";

    QTest::newRow("default 0") << "default" << 0 << "vbDefaultButton1";
    QTest::newRow("default 256") << "default" << 256 << "vbDefaultButton2";
    QTest::newRow("default 512") << "default" << 512 << "vbDefaultButton3";
    QTest::newRow("default 768 outside table") << "default" << 768 << "";
    QTest::newRow("default 1 outside table") << "default" << 1 << "";

    QTest::newRow("modality 4096") << "modality" << 4096 << "vbSystemModal";
    QTest::newRow("modality 0 has no name") << "modality" << 0 << "";
    QTest::newRow("modality 1 outside table") << "modality" << 1 << "";
}

void TestMsgBoxModel::constantNames()
{
    QFETCH(QString, part);
    QFETCH(int, value);
    QFETCH(QString, name);

    const auto v = static_cast<Int16>(value);
    std::string_view got;
    if (part == "icon")
        got = msgbox::IconConstantName(v);
    else if (part == "group")
        got = msgbox::ButtonGroupConstantName(v);
    else if (part == "default")
        got = msgbox::DefaultButtonConstantName(v);
    else
        got = msgbox::ModalityConstantName(v);
    QCOMPARE(Str(got), name);
}

void TestMsgBoxModel::replyCases_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QStringList>("cases");
    QTest::addColumn<int>("buttons");

    QTest::newRow("0 OK") << 0 << QStringList{} << 1;
    QTest::newRow("1 OK Cancel") << 1 << QStringList{"Case vbOK:", "Case vbCancel:"} << 2;
    QTest::newRow("2 Abort Retry Ignore")
        << 2 << QStringList{"Case vbAbort:", "Case vbRetry:", "Case vbIgnore:"} << 3;
    QTest::newRow("3 Yes No Cancel")
        << 3 << QStringList{"Case vbYes:", "Case vbNo:", "Case vbCancel:"} << 3;
    QTest::newRow("4 Yes No") << 4 << QStringList{"Case vbYes:", "Case vbNo:"} << 2;
    QTest::newRow("5 Retry Cancel") << 5 << QStringList{"Case vbRetry:", "Case vbCancel:"} << 2;
    QTest::newRow("6 outside table") << 6 << QStringList{} << 0;
    QTest::newRow("-1 outside table") << -1 << QStringList{} << 0;
}

void TestMsgBoxModel::replyCases()
{
    QFETCH(int, group);
    QFETCH(QStringList, cases);
    QFETCH(int, buttons);

    QStringList got;
    for (const std::string_view line : msgbox::ReplyCases(static_cast<Int16>(group)))
        got << Str(line);
    QCOMPARE(got, cases);
    QCOMPARE(msgbox::ButtonCount(static_cast<Int16>(group)), buttons);
}

void TestMsgBoxModel::styleNumber_data()
{
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("modality");
    QTest::addColumn<int>("style");

    QTest::newRow("smallest") << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("largest the choosers form") << 64 << 3 << 512 << 4096 << 4675;
    QTest::newRow("question yes/no second") << 32 << 4 << 256 << 0 << 292;
    QTest::newRow("largest table sum") << 64 << 5 << 512 << 4096 << 4677;
    // Values outside the tables are added unchanged, overlapping bits and all.
    QTest::newRow("outside tables added") << 16 << 7 << 0 << 16 << 39;
    QTest::newRow("negative value") << 64 << -1 << 0 << 0 << 63;
    // The sum is a 16-bit signed integer.
    QTest::newRow("wraps past 32767") << 32767 << 1 << 0 << 0 << -32768;
    QTest::newRow("wraps below -32768") << -32768 << 0 << 0 << -1 << 32767;
}

void TestMsgBoxModel::styleNumber()
{
    QFETCH(int, icon);
    QFETCH(int, group);
    QFETCH(int, defaultButton);
    QFETCH(int, modality);
    QFETCH(int, style);

    QCOMPARE(int{msgbox::StyleNumber(static_cast<Int16>(icon), static_cast<Int16>(group),
                                     static_cast<Int16>(defaultButton),
                                     static_cast<Int16>(modality))},
             style);
}

void TestMsgBoxModel::styleNumberIsBitwiseOrOfTableValues()
{
    for (const int icon : {0, 16, 32, 48, 64})
        for (int group = 0; group <= 5; ++group)
            for (const int def : {0, 256, 512})
                for (const int modal : {0, 4096}) {
                    const int got = msgbox::StyleNumber(
                        static_cast<Int16>(icon), static_cast<Int16>(group),
                        static_cast<Int16>(def), static_cast<Int16>(modal));
                    QCOMPARE(got, icon | group | def | modal);
                }
}

void TestMsgBoxModel::tableMembership_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("inTable");

    for (const int icon : {0, 16, 32, 48, 64})
        QTest::addRow("icon %d", icon) << "icon" << icon << true;
    for (const int icon : {-16, 1, 8, 63, 80, 4096})
        QTest::addRow("icon %d outside", icon) << "icon" << icon << false;
    for (int group = 0; group <= 5; ++group)
        QTest::addRow("group %d", group) << "group" << group << true;
    for (const int group : {-1, 6, 9, 256})
        QTest::addRow("group %d outside", group) << "group" << group << false;
    for (const int def : {0, 256, 512})
        QTest::addRow("default %d", def) << "default" << def << true;
    for (const int def : {-256, 1, 2, 3, 768})
        QTest::addRow("default %d outside", def) << "default" << def << false;
}

void TestMsgBoxModel::tableMembership()
{
    QFETCH(QString, part);
    QFETCH(int, value);
    QFETCH(bool, inTable);

    const auto v = static_cast<Int16>(value);
    if (part == "icon")
        QCOMPARE(msgbox::IsIcon(v), inTable);
    else if (part == "group")
        QCOMPARE(msgbox::IsButtonGroup(v), inTable);
    else
        QCOMPARE(msgbox::IsDefaultButton(v), inTable);
}

void TestMsgBoxModel::defaultButtonPlaces_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<int>("value"); // -1: no value

    QTest::newRow("first") << 1 << 0;
    QTest::newRow("second") << 2 << 256;
    QTest::newRow("third") << 3 << 512;
    QTest::newRow("place 0") << 0 << -1;
    QTest::newRow("place 4") << 4 << -1;
    QTest::newRow("place -1") << -1 << -1;
}

void TestMsgBoxModel::defaultButtonPlaces()
{
    QFETCH(int, place);
    QFETCH(int, value);

    const std::optional<Int16> got = msgbox::DefaultButtonOfPlace(place);
    QCOMPARE(got.has_value(), value >= 0);
    if (got) {
        QCOMPARE(int{*got}, value);
        QCOMPARE(msgbox::DefaultButtonPlace(*got), place);
    }
}

void TestMsgBoxModel::valueOfName_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("value"); // -1: not a name

    QTest::newRow("icon question") << "icon" << QByteArray("question") << 32;
    QTest::newRow("icon none") << "icon" << QByteArray("none") << 0;
    QTest::newRow("icon in capitals") << "icon" << QByteArray("INFORMATION") << 64;
    QTest::newRow("icon mixed case") << "icon" << QByteArray("Critical") << 16;
    QTest::newRow("group yes-no-cancel") << "group" << QByteArray("yes-no-cancel") << 3;
    QTest::newRow("group mixed case") << "group" << QByteArray("Abort-Retry-Ignore") << 2;
    QTest::newRow("group ok") << "group" << QByteArray("ok") << 0;
    QTest::newRow("group retry-cancel") << "group" << QByteArray("retry-cancel") << 5;
    QTest::newRow("a name of the other table") << "icon" << QByteArray("ok") << -1;
    QTest::newRow("constant name") << "icon" << QByteArray("vbQuestion") << -1;
    QTest::newRow("prefix") << "icon" << QByteArray("quest") << -1;
    QTest::newRow("longer") << "group" << QByteArray("yes-no-cancels") << -1;
    QTest::newRow("space for hyphen") << "group" << QByteArray("yes no") << -1;
    QTest::newRow("blank around") << "icon" << QByteArray(" none") << -1;
    QTest::newRow("empty") << "group" << QByteArray("") << -1;
    QTest::newRow("number") << "group" << QByteArray("3") << -1;
    // Only ASCII letters fold: the Kelvin sign is not a K.
    QTest::newRow("Kelvin sign") << "group" << QByteArray("o\xe2\x84\xaa") << -1;
}

void TestMsgBoxModel::valueOfName()
{
    QFETCH(QString, part);
    QFETCH(QByteArray, name);
    QFETCH(int, value);

    const auto names = part == "icon" ? msgbox::IconNames() : msgbox::ButtonGroupNames();
    const std::optional<Int16> got =
        msgbox::ValueOfName(names, std::string_view(name.constData(), static_cast<std::size_t>(name.size())));
    QCOMPARE(got.has_value(), value >= 0);
    if (got)
        QCOMPARE(int{*got}, value);
}

// The names cover the tables: each value of a table once, nothing else.
void TestMsgBoxModel::everyTableValueHasOneName()
{
    QList<int> icons;
    for (const msgbox::NamedValue& icon : msgbox::IconNames()) {
        QVERIFY(msgbox::IsIcon(icon.value));
        icons << icon.value;
    }
    QCOMPARE(icons, (QList<int>{0, 16, 32, 48, 64}));

    QList<int> groups;
    for (const msgbox::NamedValue& group : msgbox::ButtonGroupNames())
        groups << group.value;
    QCOMPARE(groups, (QList<int>{0, 1, 2, 3, 4, 5}));
}

void TestMsgBoxModel::decision_data()
{
    using namespace msgbox;
    QTest::addColumn<int>("style");
    QTest::addColumn<std::vector<int>>("buttons");
    QTest::addColumn<int>("defaultIndex");
    QTest::addColumn<int>("escape");
    QTest::addColumn<int>("icon");
    QTest::addColumn<bool>("systemModal");

    const int none = int(MsgBoxIcon::None);
    QTest::newRow("0 OK") << 0 << std::vector<int>{kReplyOK} << 0 << int(kReplyOK) << none << false;
    QTest::newRow("1 OK Cancel") << 1 << std::vector<int>{kReplyOK, kReplyCancel} << 0 << int(kReplyCancel) << none << false;
    QTest::newRow("2 Abort Retry Ignore") << 2 << std::vector<int>{kReplyAbort, kReplyRetry, kReplyIgnore} << 0 << 0 << none << false;
    QTest::newRow("3 Yes No Cancel") << 3 << std::vector<int>{kReplyYes, kReplyNo, kReplyCancel} << 0 << int(kReplyCancel) << none << false;
    QTest::newRow("4 Yes No") << 4 << std::vector<int>{kReplyYes, kReplyNo} << 0 << 0 << none << false;
    QTest::newRow("5 Retry Cancel") << 5 << std::vector<int>{kReplyRetry, kReplyCancel} << 0 << int(kReplyCancel) << none << false;
    QTest::newRow("critical, Yes No, second") << 16 + 4 + 256 << std::vector<int>{kReplyYes, kReplyNo} << 1 << 0
                                              << int(MsgBoxIcon::Critical) << false;
    QTest::newRow("question, YNC, third") << 32 + 3 + 512 << std::vector<int>{kReplyYes, kReplyNo, kReplyCancel} << 2
                                          << int(kReplyCancel) << int(MsgBoxIcon::Question) << false;
    QTest::newRow("exclamation") << 48 << std::vector<int>{kReplyOK} << 0 << int(kReplyOK)
                                 << int(MsgBoxIcon::Exclamation) << false;
    QTest::newRow("information, system modal") << 64 + 4096 << std::vector<int>{kReplyOK} << 0 << int(kReplyOK)
                                               << int(MsgBoxIcon::Information) << true;
    QTest::newRow("system modal, OK Cancel, second") << 4096 + 1 + 256 << std::vector<int>{kReplyOK, kReplyCancel}
                                                     << 1 << int(kReplyCancel) << none << true;
    // Values outside the tables: no icon, OK only, the first button.
    QTest::newRow("third default of two buttons") << 4 + 512 << std::vector<int>{kReplyYes, kReplyNo} << 0 << 0 << none << false;
    QTest::newRow("default 768") << 2 + 768 << std::vector<int>{kReplyAbort, kReplyRetry, kReplyIgnore} << 0 << 0 << none << false;
    QTest::newRow("icon 80") << 80 << std::vector<int>{kReplyOK} << 0 << int(kReplyOK) << none << false;
    QTest::newRow("icon 112") << 112 + 1 << std::vector<int>{kReplyOK, kReplyCancel} << 0 << int(kReplyCancel) << none << false;
    QTest::newRow("group 6") << 6 << std::vector<int>{kReplyOK} << 0 << int(kReplyOK) << none << false;
    QTest::newRow("group 15, info") << 15 + 64 << std::vector<int>{kReplyOK} << 0 << int(kReplyOK)
                                    << int(MsgBoxIcon::Information) << false;
    QTest::newRow("-1") << -1 << std::vector<int>{kReplyOK} << 0 << int(kReplyOK) << none << true;
    QTest::newRow("help button bit") << 16384 + 4 << std::vector<int>{kReplyYes, kReplyNo} << 0 << 0 << none << false;
}

void TestMsgBoxModel::decision()
{
    using namespace msgbox;
    QFETCH(int, style);
    const MsgBoxLayout layout = DecideMsgBox(style);
    QTEST(layout.buttons, "buttons");
    QTEST(layout.defaultIndex, "defaultIndex");
    QTEST(layout.escapeReply, "escape");
    QTEST(int(layout.icon), "icon");
    QTEST(layout.systemModal, "systemModal");
}

QTEST_APPLESS_MAIN(TestMsgBoxModel)
#include "tst_msgbox_model.moc"
