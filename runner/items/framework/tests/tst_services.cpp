// A framework service called before the library that provides it installed
// its implementation: logged as the wiring fault it is, and nothing else.
#include "runner/items/framework/FrameworkServices.h"

#include <QRegularExpression>
#include <QTest>

using namespace runner::items;

using namespace Qt::Literals::StringLiterals;

class TestServices : public QObject
{
    Q_OBJECT

private slots:
    void missingServiceIsAWiringFault();
};

void TestServices::missingServiceIsAWiringFault()
{
    FrameworkServices bare;
    QString text = u"S1"_s;
    for (const char *name : {"StartProbe", "SendTTL", "MSC_Send"})
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(QString::fromLatin1(name) + u": no implementation is installed \\(a wiring fault: "_s));
    bare.StartProbe(1);
    bare.SendTTL(888, 1, 10);
    bare.MSC_Send(text);
    QCOMPARE(text, u"S1"_s);
}

QTEST_GUILESS_MAIN(TestServices)
#include "tst_services.moc"
