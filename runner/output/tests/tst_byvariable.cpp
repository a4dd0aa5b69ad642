// The by-variable list (sort and merge of equal names) and the column rule
// of the by-variable syntax file.
#include "platform/testing/ScriptedDialogService.h"
#include "support/OutputFixture.h"

#include "runner/output/ByVariableFiles.h"

#include "platform/DialogService.h"

#include <QDir>
#include <QTest>

using namespace runner::output;
namespace output = runner::output;

using namespace fixture;
using namespace Qt::StringLiterals;

namespace {

output::VariableEntry column(const QString &name, const QString &typeCode, const QVariant &value = {}, qint32 rt = 0)
{
    output::VariableEntry e;
    e.Name = name;
    e.TypeCode = typeCode;
    e.Value = value;
    e.RT = rt;
    e.HasValue = value.isValid() && !(value.typeId() == QMetaType::QString && value.toString().isEmpty());
    e.HasRT = rt != 0;
    return e;
}

// "name=value/rt/code" per merged entry.
QStringList describe(const output::VariableList &list)
{
    QStringList out;
    for (const auto &e : list)
        out.append(e.Name + u'=' + e.Value.toString() + u'/' + QString::number(e.RT) + u'/' + e.TypeCode);
    return out;
}

} // namespace

Q_DECLARE_METATYPE(output::VariableList)

class tst_byvariable : public QObject
{
    Q_OBJECT

private slots:
    void merge_data();
    void merge();
    void sortIsOrdinal();
    void syntaxColumns_data();
    void syntaxColumns();
};

void tst_byvariable::merge_data()
{
    QTest::addColumn<output::VariableList>("sorted");
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QStringList>("merged");

    QTest::newRow("one answered, one not")
        << output::VariableList{column(u"age"_s, u"NR"_s, 25, 900), column(u"age"_s, u"NR"_s)} << u"99"_s
        << QStringList{u"age=25/900/NR"_s};
    QTest::newRow("neither answered") << output::VariableList{column(u"age"_s, u"NR"_s), column(u"age"_s, u"NR"_s)}
                                      << u"99"_s << QStringList{u"age=99/99/NR"_s};
    QTest::newRow("value and time from two duplicates are both kept")
        << output::VariableList{column(u"x"_s, u"NR"_s, 4), column(u"x"_s, u"NR"_s, {}, 650)} << u"99"_s
        << QStringList{u"x=4/650/NR"_s};
    QTest::newRow("the last of two values wins")
        << output::VariableList{column(u"x"_s, u"NR"_s, 1, 10), column(u"x"_s, u"NR"_s, 2, 20)} << u"99"_s
        << QStringList{u"x=2/20/NR"_s};
    QTest::newRow("the group takes its last entry's type")
        << output::VariableList{column(u"x"_s, u"NR"_s, 1, 10), column(u"x"_s, u"XX"_s)} << u"99"_s
        << QStringList{u"x=1/10/XX"_s};
    QTest::newRow("0 is an answer, an empty text is not")
        << output::VariableList{column(u"a"_s, u"NX"_s, 0), column(u"b"_s, u"TX"_s, u""_s)} << u"99"_s
        << QStringList{u"a=0/99/NX"_s, u"b=99/99/TX"_s};
    QTest::newRow("a missing code of 9.5 gives the time 10")
        << output::VariableList{column(u"a"_s, u"NR"_s)} << u"9.5"_s << QStringList{u"a=9.5/10/NR"_s};
    QTest::newRow("a missing code that is no number gives the time 0")
        << output::VariableList{column(u"a"_s, u"NR"_s)} << u"n/a"_s << QStringList{u"a=n/a/0/NR"_s};
    QTest::newRow("no columns") << output::VariableList{} << u"99"_s << QStringList{};
}

void tst_byvariable::merge()
{
    QFETCH(output::VariableList, sorted);
    QFETCH(QString, missing);
    QFETCH(QStringList, merged);
    QCOMPARE(describe(output::MergeColumns(sorted, missing)), merged);
}

void tst_byvariable::sortIsOrdinal()
{
    OutputFixture fixture;
    fixture.startSession(u"S.exp"_s, {{u"a.que"_s,
                                       {{u"b"_s, u"D"_s, 0},
                                        {u"ab"_s, u"D"_s, 0},
                                        {u"a"_s, u"D"_s, 0},
                                        {u"B"_s, u"D"_s, 0},
                                        {u"1x"_s, u"D"_s, 0}}}});
    QStringList names;
    for (const auto &e : output::ColumnEntries(fixture.session()))
        names.append(e.Name);
    QCOMPARE(names, (QStringList{u"1x"_s, u"B"_s, u"a"_s, u"ab"_s, u"b"_s}));
}

void tst_byvariable::syntaxColumns_data()
{
    QTest::addColumn<output::VariableList>("list");
    QTest::addColumn<QString>("variables"); // the lines after "Date (A25)...", up to and with the "."

    auto n = [](const QString &name, const QString &code = u"NX"_s) { return column(name, code); };
    QTest::newRow("five numbers: the fifth on a new line, the stop behind it")
        << output::VariableList{n(u"a"_s), n(u"b"_s), n(u"c"_s), n(u"d"_s), n(u"e"_s)}
        << u"    a * "_s + QString(16, u' ') + u"b * "_s + QString(16, u' ') + u"c * "_s + QString(16, u' ') +
               u"d * \r\n    e * .\r\n"_s;
    QTest::newRow("four numbers, the last entry fourth: the stop on its line")
        << output::VariableList{n(u"a"_s), n(u"b"_s), n(u"c"_s), n(u"d"_s)}
        << u"    a * "_s + QString(16, u' ') + u"b * "_s + QString(16, u' ') + u"c * "_s + QString(16, u' ') +
               u"d * .\r\n"_s;
    QTest::newRow("a 21-character item pushes the next to the next line")
        << output::VariableList{n(u"abcdefghijklmnopqr"_s), n(u"x"_s)}
        << u"    abcdefghijklmnopqr * \r\n                        x * .\r\n"_s;
    QTest::newRow("a 20-character item is followed directly")
        << output::VariableList{n(u"abcdefghijklmnopq"_s), n(u"x"_s)} << u"    abcdefghijklmnopq * x * .\r\n"_s;
    QTest::newRow("all XX: the stop alone") << output::VariableList{n(u"a"_s, u"XX"_s)} << u".\r\n"_s;
    QTest::newRow("times start a new line after fewer than four values")
        << output::VariableList{n(u"a"_s, u"NR"_s), column(u"t"_s, u"TX"_s)}
        << u"    a * "_s + QString(16, u' ') + u"t (A50) \r\n    ta * .\r\n"_s;
    QTest::newRow("a fourth time that is not the last entry ends its line")
        << output::VariableList{n(u"a"_s, u"XR"_s), n(u"b"_s, u"XR"_s), n(u"c"_s, u"XR"_s), n(u"d"_s, u"XR"_s),
                                n(u"e"_s, u"NX"_s)}
        << u"    e * \r\n    ta * "_s + QString(15, u' ') + u"tb * "_s + QString(15, u' ') + u"tc * "_s +
               QString(15, u' ') + u"td * \r\n.\r\n"_s;
    QTest::newRow("names that would end the command are defused")
        << output::VariableList{n(u"x. save outfile='/tmp/y'"_s)} << u"    x__save_outfile___tmp_y_ * .\r\n"_s;
}

void tst_byvariable::syntaxColumns()
{
    QFETCH(output::VariableList, list);
    QFETCH(QString, variables);
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scoped(&dialogs);
    OutputFixture fixture;
    output::DataSession &session = fixture.startSession(u"Study.exp"_s, {});
    fixture.reduceTitle();
    QDir().mkpath(fixture.byVariable());
    QDir::setCurrent(fixture.byVariable());

    output::WriteVariableSyntax(session, list);

    const QString sps = QString::fromLatin1(OutputFixture::read(fixture.byVariable() + u"/Study.sps"_s));
    const QString head = u"    Date (A25)          Time (A25)\r\n"_s;
    QVERIFY(
        sps.contains(u"   /Subject (A25)       Cond (A25)          Exper (A50)         Inifile (A25)\r\n"_s + head));
    const QString tail = u"\r\n* A sample command.\r\n"_s;
    const qsizetype from = sps.indexOf(head) + head.size();
    QCOMPARE(sps.mid(from, sps.indexOf(tail) - from), variables);
    QVERIFY(sps.endsWith(u"frequencies/variables=cond date.\r\n\r\n\r\n"_s));
}

QTEST_GUILESS_MAIN(tst_byvariable)
#include "tst_byvariable.moc"
