#include "runner/shell/PasswordHash.h"
#include "runner/shell/fPassword.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace runner::shell;

class TestPassword : public QObject
{
    Q_OBJECT

private slots:
    void hashIsSaltedAndNotClear();
    void verify_data();
    void verify();
    void windowMasksAndCloses_data();
    void windowMasksAndCloses();
    void noWayOutWithoutPassword();
};

void TestPassword::hashIsSaltedAndNotClear()
{
    const QString a = PasswordHash::make(QStringLiteral("Secret"));
    const QString b = PasswordHash::make(QStringLiteral("Secret"));
    QVERIFY(PasswordHash::isHash(a));
    QVERIFY(!a.contains(QStringLiteral("ecret"), Qt::CaseInsensitive));
    QVERIFY(a != b); // salted
    QVERIFY(PasswordHash::make(QStringLiteral("   ")).isEmpty());
}

void TestPassword::verify_data()
{
    QTest::addColumn<QString>("stored"); // "hash:" + clear text makes a hash of it
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("same") << QStringLiteral("hash:open sesame") << QStringLiteral("open sesame") << true;
    QTest::newRow("case and outer blanks ignored")
        << QStringLiteral("hash:Open Sesame") << QStringLiteral("  OPEN sesame  ") << true;
    QTest::newRow("inner blank counts") << QStringLiteral("hash:open sesame") << QStringLiteral("opensesame") << false;
    QTest::newRow("wrong") << QStringLiteral("hash:open sesame") << QStringLiteral("open sesam") << false;
    QTest::newRow("empty typed") << QStringLiteral("hash:x") << QStringLiteral("") << false;
    QTest::newRow("clear text of an older file") << QStringLiteral("Abc") << QStringLiteral(" abc") << true;
    QTest::newRow("damaged hash") << QStringLiteral("pbkdf2-sha256$x$y$z") << QStringLiteral("pbkdf2-sha256$x$y$z")
                                  << false;
}

void TestPassword::verify()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    if (stored.startsWith(QStringLiteral("hash:")))
        stored = PasswordHash::make(stored.mid(5));
    QCOMPARE(PasswordHash::verify(typed, stored), accepted);
}

void TestPassword::windowMasksAndCloses_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("closes");
    QTest::newRow("right password") << QStringLiteral(" LETMEOUT ") << true;
    QTest::newRow("wrong password") << QStringLiteral("letme out") << false;
}

void TestPassword::windowMasksAndCloses()
{
    QFETCH(QString, typed);
    QFETCH(bool, closes);

    fPassword window(QStringLiteral("Experimenter: password"), PasswordHash::make(QStringLiteral("letmeout")));
    QSignalSpy accepted(&window, &QDialog::accepted);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *box = window.findChild<QLineEdit *>(QStringLiteral("Text1"));
    QVERIFY(box);
    QCOMPARE(box->echoMode(), QLineEdit::Password);
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(accepted.count(), closes ? 1 : 0);
    QCOMPARE(window.isVisible(), !closes);
    if (!closes)
        QCOMPARE(box->text(), typed); // the typed text stays
}

void TestPassword::noWayOutWithoutPassword()
{
    fPassword window(QString(), PasswordHash::make(QStringLiteral("pw")));
    QSignalSpy accepted(&window, &QDialog::accepted);
    QSignalSpy finished(&window, &QDialog::finished);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *box = window.findChild<QLineEdit *>(QStringLiteral("Text1"));
    for (Qt::KeyboardModifiers mods : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::NoModifier})
        QTest::keyClick(box, Qt::Key_Right, mods);
    QTest::keyClick(box, Qt::Key_Escape);
    window.close();
    QVERIFY(window.isVisible());
    QCOMPARE(finished.count(), 0);

    // The focus keeps returning to the box.
    box->clearFocus();
    QTRY_VERIFY(box->hasFocus());
    QTest::keyClicks(box, QStringLiteral("PW"));
    QTest::keyClick(box, Qt::Key_Enter);
    QCOMPARE(accepted.count(), 1);
}

QTEST_MAIN(TestPassword)
#include "tst_password.moc"
