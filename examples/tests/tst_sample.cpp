#include "docfiles/DocumentSchema.h"
#include "platform/Database.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using platform::Database;
using platform::Recordset;

// The sample as the build left it beside the programs.
class tst_sample : public QObject
{
    Q_OBJECT

    QDir m_folder{QStringLiteral(SUITE_OUTPUT_DIR "/examples/sample")};

private slots:
    void everyConditionNamesFilesThatExist()
    {
        const Database exp = Database::open(m_folder.filePath(QStringLiteral("sample.exp")), Database::Mode::ReadOnly);
        QCOMPARE(Database::toSingle(exp.openTable(QStringLiteral("ExperimentInfo")).value(QStringLiteral("Version"))),
                 docfiles::DocumentSchema::Version);
        for (const QString &condition : {QStringLiteral("1"), QStringLiteral("2")}) {
            Recordset rows = exp.query(QStringLiteral("Select * from table1 where trim(lcase(Condition)) = ? order by "
                                                      "condition, position"),
                                       {condition});
            QCOMPARE(rows.count(), 3);
            for (; !rows.eof(); rows.moveNext()) {
                const QString file = rows.value(QStringLiteral("File")).toString();
                QVERIFY2(m_folder.exists(file), qPrintable(file));
                QCOMPARE(rows.value(QStringLiteral("Parameters")).toString(), QStringLiteral("none"));
            }
        }
        QVERIFY(!QImage(m_folder.filePath(QStringLiteral("sunrise.jpg"))).isNull());
    }

    void questionnairesHoldLabelledChoiceItems_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("mood") << QStringLiteral("mood.que");
        QTest::newRow("activities") << QStringLiteral("activities.que");
    }

    void questionnairesHoldLabelledChoiceItems()
    {
        QFETCH(QString, file);
        const Database que = Database::open(m_folder.filePath(file), Database::Mode::ReadOnly);
        QCOMPARE(Database::toSingle(
                     que.query(QStringLiteral("select * from [questionnaireinfo]")).value(QStringLiteral("version"))),
                 docfiles::DocumentSchema::Version);
        Recordset items = que.query(QStringLiteral("Select * from Table1 order by questionnumber"));
        QVERIFY(items.count() >= 3);
        QSet<QString> types;
        double previous = 0;
        for (; !items.eof(); items.moveNext()) {
            const QString type = items.value(QStringLiteral("QuestionType")).toString();
            types.insert(type);
            QVERIFY(items.value(QStringLiteral("questionnumber")).toDouble() > previous);
            previous = items.value(QStringLiteral("questionnumber")).toDouble();
            // Every item says how many points or choices it has, and names its first one.
            QVERIFY(items.value(QStringLiteral("Parameters"))
                        .toString()
                        .contains(QRegularExpression(QStringLiteral("\\(p\\d+\\)$"))));
            QVERIFY(items.value(QStringLiteral("TextLabel1")).toString() != QLatin1String("none"));
            QVERIFY(items.value(QStringLiteral("VariableName")).toString() != QLatin1String("none"));
        }
        QCOMPARE(types, (QSet<QString>{QStringLiteral("Scale Response"), QStringLiteral("Multiple Response")}));
    }
};

QTEST_GUILESS_MAIN(tst_sample)
#include "tst_sample.moc"
