// Form fields of custom pages: decoding and storing them as the item's answers.
#include "support/FrameworkFixture.h"

#include "runner/items/web/FormFields.h"
#include "runner/output/SessionDataOutput.h"

#include <QTest>

using namespace runner::engine;
using namespace runner::output;
using namespace runner::items;
namespace output = runner::output;

using namespace Qt::Literals::StringLiterals;

namespace {

// Two questionnaires; item 2 of the first has the columns q1 and q2, and the
// second questionnaire has a column q1 too.
void layColumns()
{
    SessionState &s = Session();
    output::DataLayout &layout = output::SessionDataOutput::Layout();
    layout.allocate(2, 5, 3);
    s.ColumnsPerItem.allocate(2, 5);
    s.Responses.allocate(2, 5, 3);
    s.ResponseTimes.allocate(2, 5, 3);
    for (int q = 1; q <= 2; ++q) {
        layout.setItemsPerQuestionnaire(q, 5);
        for (int i = 1; i <= 5; ++i) {
            s.ColumnsPerItem(q, i) = 1;
            layout.setColumnsPerItem(q, i, 1);
            layout.column(q, i, 1).ColumnName = u"v%1_%2"_s.arg(q).arg(i);
        }
    }
    s.ColumnsPerItem(1, 2) = 2;
    layout.setColumnsPerItem(1, 2, 2);
    layout.column(1, 2, 1).ColumnName = u"Q1"_s;
    layout.column(1, 2, 2).ColumnName = u"q2"_s;
    layout.column(2, 1, 1).ColumnName = u"q1"_s;
}

} // namespace

class TestFormFields : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void postBodyAndQueryJoin();
    void capturesIntoTheCurrentItem();
    void endsItem_data();
    void endsItem();
};

void TestFormFields::decode_data()
{
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("value");
    QTest::newRow("plus, encoded plus, letter") << u"a+b%2B%41"_s << u"a b+A"_s;
    QTest::newRow("two escapes, the second ending the field") << u"x%41%42"_s << u"xAB"_s;
    QTest::newRow("lower-case hex") << u"%2b%4a"_s << u"+J"_s;
    QTest::newRow("percent without hex digits") << u"50%+off%zz"_s << u"50% off%zz"_s;
    QTest::newRow("escape cut short") << u"a%4"_s << u"a%4"_s;
    QTest::newRow("encoded percent decoded once") << u"%2541"_s << u"%41"_s;
    QTest::newRow("UTF-8 bytes") << u"caf%C3%A9"_s << u"café"_s;
    QTest::newRow("ANSI byte") << u"caf%E9"_s << u"café"_s;
}

void TestFormFields::decode()
{
    QFETCH(QString, sent);
    QFETCH(QString, value);
    QCOMPARE(FormFields::decode(sent), value);
}

void TestFormFields::postBodyAndQueryJoin()
{
    QCOMPARE(FormFields::submission("q1=a", u"q2=b"_s), u"q1=a&q2=b"_s);
    QCOMPARE(FormFields::submission("q1=a", QString()), u"q1=a"_s);
    QCOMPARE(FormFields::submission(QByteArray(), u"q2=b"_s), u"q2=b"_s);
    const QList<FormFields::Field> fields = FormFields::parse(u"Q1=a+b%2B%41&novalue&q2=x=y"_s);
    QCOMPARE(fields.size(), 2);
    QCOMPARE(fields[0].name, u"q1"_s);
    QCOMPARE(fields[0].value, u"a b+A"_s);
    QCOMPARE(fields[1].value, u"x=y"_s);
}

void TestFormFields::capturesIntoTheCurrentItem()
{
    FrameworkFixture fixture;
    layColumns();
    fixture.present(2);
    const FormFields::Result result = FormFields::capture(u"Q1=a+b%2B%41&other=x&q2=+%20y+"_s, QString(), 250);
    QVERIFY(result.captured);
    QCOMPARE(result.stored, 2);
    const SessionState &s = Session();
    QCOMPARE(s.Responses(1, 2, 1).toString(), u"a b+A"_s);
    QCOMPARE(s.Responses(1, 2, 2).toString(), u"y"_s);
    QCOMPARE(s.ResponseTimes(1, 2, 1), 250);
    QCOMPARE(s.ResponseTimes(1, 2, 2), 250);
    // A page answers only for its own item.
    QVERIFY(!s.Responses(2, 1, 1).isValid());
    QCOMPARE(s.ResponseTimes(2, 1, 1), 0);
}

void TestFormFields::endsItem_data()
{
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("finishing");
    QTest::addColumn<bool>("ends");
    QTest::newRow("no finishing field") << u"q1=a"_s << QString() << true;
    QTest::newRow("finishing field not sent") << u"q1=a"_s << u"done"_s << false;
    QTest::newRow("finishing field in capitals") << u"q1=a&DONE=1"_s << u"done"_s << true;
    QTest::newRow("finishing field written in capitals") << u"q1=a&done="_s << u"Done"_s << true;
    QTest::newRow("two characters: nothing") << u"q="_s << QString() << false;
    QTest::newRow("three characters without a field") << u"abc"_s << QString() << true;
}

void TestFormFields::endsItem()
{
    QFETCH(QString, sent);
    QFETCH(QString, finishing);
    QFETCH(bool, ends);
    FrameworkFixture fixture;
    layColumns();
    fixture.present(2);
    const FormFields::Result result = FormFields::capture(sent, finishing, 10);
    QCOMPARE(FormFields::endsItem(result, finishing), ends);
}

QTEST_MAIN(TestFormFields)
#include "tst_formfields.moc"
