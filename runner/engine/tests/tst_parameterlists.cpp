#include "runner/engine/NumberRules.h"
#include "runner/engine/ParameterLists.h"
#include "runner/engine/RoutineError.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/TextFunctions.h"

#include "platform/Recordset.h"

#include <QTest>

using namespace runner::engine;

using namespace Qt::StringLiterals;

class TestParameterLists : public QObject
{
    Q_OBJECT

private slots:
    void init() { Session() = SessionState(); }

    void parse_data();
    void parse();
    void tenPiecesParseElevenFail();
    void getParameterValue_data();
    void getParameterValue();
    void braceValue_data();
    void braceValue();
    void braceValueNumberOutOfRange();
    void omittedCondition_data();
    void omittedCondition();
    void removeAll_data();
    void removeAll();
    void leadingNumber_data();
    void leadingNumber();
    void fieldRounding_data();
    void fieldRounding();
    void numberText_data();
    void numberText();
};

void TestParameterLists::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("pieces");

    QTest::newRow("no list") << "none"
                             << "none" << QStringList();
    QTest::newRow("untrimmed without list") << " pic.bmp "
                                            << " pic.bmp " << QStringList();
    QTest::newRow("fractions") << "5(p7, t0.25, d30)"
                               << "5" << QStringList{u"p7"_s, u"t 150"_s, u"d30"_s};
    QTest::newRow("trimmed, lower-cased") << " pic.bmp (L10,T20) "
                                          << "pic.bmp" << QStringList{u"l10"_s, u"t20"_s};
    QTest::newRow("empty list") << "x()"
                                << "x" << QStringList{u""_s};
    QTest::newRow("close without open") << "abc)"
                                        << "abc)" << QStringList();
    QTest::newRow("blank in piece stays") << "a(l 10)"
                                          << "a" << QStringList{u"l 10"_s};
    QTest::newRow("l half") << "(l0.5)"
                            << "" << QStringList{u"l 400"_s};
    QTest::newRow("w half") << "(w0.5)"
                            << "" << QStringList{u"w 400"_s};
    QTest::newRow("t half") << "(t0.5)"
                            << "" << QStringList{u"t 300"_s};
    QTest::newRow("h rounds down") << "(h0.999)"
                                   << "" << QStringList{u"h 599"_s};
    QTest::newRow("l1 and l0 stay") << "(l1,l0,w-0.5)"
                                    << "" << QStringList{u"l1"_s, u"l0"_s, u"w-0.5"_s};
    QTest::newRow("text after the list") << "pic.bmp (l10) x"
                                         << "pic.bmp (l10) x" << QStringList();
    QTest::newRow("last open starts it") << "a(b(d5))"
                                         << "a(b" << QStringList{u"d5"_s};
    QTest::newRow("empty pieces kept") << "f(l10,,t5)"
                                       << "f" << QStringList{u"l10"_s, u""_s, u"t5"_s};
    QTest::newRow("other codes untouched") << "f(p0.5,x0.5)"
                                           << "f" << QStringList{u"p0.5"_s, u"x0.5"_s};
}

void TestParameterLists::parse()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QFETCH(QStringList, pieces);

    QCOMPARE(ParseParameterList(text), result);
    const SessionState &s = Session();
    QCOMPARE(int(s.ParameterPieceCount), int(pieces.size()));
    for (int i = 1; i <= 10; ++i) {
        const QString expected = i <= pieces.size() ? pieces.at(i - 1) : QStringLiteral("0");
        QCOMPARE(s.ParameterPieces[size_t(i)], expected);
    }
}

void TestParameterLists::tenPiecesParseElevenFail()
{
    QCOMPARE(ParseParameterList(QStringLiteral("x(a,b,c,d,e,f,g,h,i,j)")), QStringLiteral("x"));
    QCOMPARE(int(Session().ParameterPieceCount), 10);

    try {
        ParseParameterList(QStringLiteral("x(l0.5,b,c,d,e,f,g,h,i,j,k)"));
        QFAIL("eleven pieces must fail");
    } catch (const RoutineError &error) {
        QCOMPARE(error.number(), 9);
        QCOMPARE(error.description(), QStringLiteral("Subscript out of range"));
    }
    // The count stays 0 and the pieces stored so far stay, unconverted.
    QCOMPARE(int(Session().ParameterPieceCount), 0);
    QCOMPARE(Session().ParameterPieces[1], QStringLiteral("l0.5"));
    QCOMPARE(Session().ParameterPieces[10], QStringLiteral("j"));
}

void TestParameterLists::getParameterValue_data()
{
    QTest::addColumn<QVariant>("parameters");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("value");

    QTest::newRow("p among others") << QVariant(QStringLiteral("(t5,p7)")) << "p"
                                    << "7";
    QTest::newRow("first wins") << QVariant(QStringLiteral("(p7,p8)")) << "p"
                                << "7";
    QTest::newRow("none") << QVariant(QStringLiteral("none")) << "p"
                          << "";
    QTest::newRow("upper case code in the document") << QVariant(QStringLiteral("x(N5)")) << "n"
                                                     << "5";
    QTest::newRow("unset pieces match no code") << QVariant(QStringLiteral("(p1)")) << "0"
                                                << "";
}

void TestParameterLists::getParameterValue()
{
    QFETCH(QVariant, parameters);
    QFETCH(QString, code);
    QFETCH(QString, value);

    platform::Recordset rows({QStringLiteral("ID"), QStringLiteral("Parameters")}, {QVariantList{1, parameters}});
    QCOMPARE(GetParameterValue(rows, code), value);
}

void TestParameterLists::braceValue_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QVariant>("value");

    const QVariant none(SessionState::NoLabelValue);
    QTest::newRow("value") << "Strongly agree {7}"
                           << "Strongly agree" << QVariant(QStringLiteral("7"));
    QTest::newRow("blanks kept, braces stay") << "Agree { 7 }"
                                              << "Agree { 7 }" << QVariant(QStringLiteral(" 7 "));
    QTest::newRow("empty braces") << "Agree {}"
                                  << "" << none;
    QTest::newRow("no braces") << "Agree"
                               << "Agree" << none;
    QTest::newRow("close before open") << "a } b {"
                                       << "a } b {" << none;
    QTest::newRow("every occurrence removed") << "{2} x {2}"
                                              << "x" << QVariant(QStringLiteral("2"));
}

void TestParameterLists::braceValue()
{
    QFETCH(QString, label);
    QFETCH(QString, result);
    QFETCH(QVariant, value);

    Session().LabelValues[3] = QStringLiteral("stale");
    QCOMPARE(ExtractBraceValue(label, 3), result);
    QCOMPARE(Session().LabelValues[3], value);
}

void TestParameterLists::braceValueNumberOutOfRange()
{
    QVERIFY_THROWS_EXCEPTION(RoutineError, ExtractBraceValue(QStringLiteral("a{1}"), 0));
    QVERIFY_THROWS_EXCEPTION(RoutineError, ExtractBraceValue(QStringLiteral("a{1}"), 13));
}

void TestParameterLists::omittedCondition_data()
{
    QTest::addColumn<QString>("omit");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<int>("result");

    QTest::newRow("2 of (2,4)") << "(2,4)"
                                << "2" << 1;
    QTest::newRow("4 of (2,4)") << "(2,4)"
                                << "4" << 1;
    QTest::newRow("3 of (2,4)") << "(2,4)"
                                << "3" << 0;
    QTest::newRow("case does not matter") << "(A,b)"
                                          << "a" << 1;
    QTest::newRow("condition upper") << "(A,b)"
                                     << "B" << 1;
    QTest::newRow("blank begins the piece") << "(2, 4)"
                                            << "4" << 0;
    QTest::newRow("none") << "none"
                          << "none" << 0;
    QTest::newRow("single") << "(2)"
                            << "2" << 1;
    QTest::newRow("too short") << "()"
                               << "" << 0;
    QTest::newRow("condition not trimmed") << "(2,4)"
                                           << " 2" << 0;
}

void TestParameterLists::omittedCondition()
{
    QFETCH(QString, omit);
    QFETCH(QString, condition);
    QFETCH(int, result);

    Session().Identity.ConditionCode = condition;
    QCOMPARE(int(IsConditionOmitted(omit)), result);
}

void TestParameterLists::removeAll_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");

    QTest::newRow("at the end, blank kept") << "<specify>"
                                            << "Other <specify>"
                                            << "Other ";
    QTest::newRow("whole text") << "<specify>"
                                << "<specify>"
                                << "";
    QTest::newRow("empty find") << ""
                                << "abc"
                                << "abc";
    QTest::newRow("several") << "ab"
                             << "xabyabz"
                             << "xyz";
    QTest::newRow("at most 100") << "a" << QString(QString(101, u'a') + u'b') << "ab";
}

void TestParameterLists::removeAll()
{
    QFETCH(QString, find);
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(RemoveAll(find, text), result);
}

void TestParameterLists::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    QTest::newRow("plain") << "7" << 7.0;
    QTest::newRow("blanks anywhere") << " 1 2.5x" << 12.5;
    QTest::newRow("none") << "none" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("sign and fraction") << "-.5" << -0.5;
    QTest::newRow("trailing text") << "5abc" << 5.0;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    QTest::newRow("incomplete exponent") << "2e" << 2.0;
    QTest::newRow("hex") << "&HFF" << 255.0;
    QTest::newRow("range text") << "-5-5" << -5.0;
}

void TestParameterLists::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(NumberRules::LeadingNumber(text), value);
}

void TestParameterLists::fieldRounding_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("int16"); // 99999 = overflow

    QTest::newRow("half down to even") << 2.5 << 2;
    QTest::newRow("half up to even") << 3.5 << 4;
    QTest::newRow("negative half") << -2.5 << -2;
    QTest::newRow("upper bound") << 32767.0 << 32767;
    QTest::newRow("rounds past the bound") << 32767.5 << 99999;
    QTest::newRow("lower bound") << -32768.0 << -32768;
    QTest::newRow("below") << -32769.0 << 99999;
}

void TestParameterLists::fieldRounding()
{
    QFETCH(double, value);
    QFETCH(int, int16);
    if (int16 == 99999) {
        try {
            NumberRules::ToInt16(value);
            QFAIL("overflow expected");
        } catch (const RoutineError &error) {
            QCOMPARE(error.number(), 6);
        }
    } else {
        QCOMPARE(int(NumberRules::ToInt16(value)), int16);
    }
    QCOMPARE(NumberRules::ToInt32(2147483647.0), 2147483647);
    QVERIFY_THROWS_EXCEPTION(RoutineError, NumberRules::ToInt32(2147483647.5));
}

void TestParameterLists::numberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("whole") << 5.0 << "5";
    QTest::newRow("fraction") << 2.5 << "2.5";
    QTest::newRow("negative") << -0.25 << "-0.25";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("large") << 1e20 << "1E+20";
}

void TestParameterLists::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(NumberRules::NumberText(value), text);
}

QTEST_GUILESS_MAIN(TestParameterLists)
#include "tst_parameterlists.moc"
