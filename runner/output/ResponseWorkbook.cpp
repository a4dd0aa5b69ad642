#include "runner/output/ResponseWorkbook.h"

#include "platform/DialogService.h"
#include "platform/PathHelper.h"
#include "platform/ProcessLauncher.h"
#include "platform/SettingsStore.h"
#include "runner/engine/SessionState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWorkbook, "sorvanta.workbook")

namespace output {

namespace {

ResponseWorkbook *currentWorkbook = nullptr;

QString cellB(int row)
{
    return QStringLiteral("B") + QString::number(row);
}

QString reportPath(const QString &name)
{
    return QDir(ResponseWorkbook::reportsFolder()).filePath(name);
}

} // namespace

ResponseWorkbook::ResponseWorkbook()
{
    currentWorkbook = this;
}

ResponseWorkbook::~ResponseWorkbook()
{
    if (m_sheet)
        m_sheet->close();
    if (currentWorkbook == this)
        currentWorkbook = nullptr;
}

ResponseWorkbook *ResponseWorkbook::current()
{
    return currentWorkbook;
}

bool ResponseWorkbook::isOpen() const
{
    return m_sheet && m_sheet->isOpen();
}

QString ResponseWorkbook::suffix(int column)
{
    return (column < 10 ? QStringLiteral("_0") : QStringLiteral("_")) + QString::number(column);
}

QString ResponseWorkbook::reportsFolder()
{
    const QString root = platform::PathHelper::toNative(Session().Identity.DataRoot);
    return QDir(root).filePath(QStringLiteral("data/reports"));
}

QString ResponseWorkbook::loadMessage(const QString &reason)
{
    return QStringLiteral("Sorvanta could not load responses.xls (") + reason +
           QStringLiteral("). Make sure that it is located in your experiment folder and that "
                          "LibreOffice Calc "
                          "is installed on your system.");
}

QString ResponseWorkbook::redirectPage(const QString &copyName)
{
    return QStringLiteral("<html>\r\n<meta HTTP-EQUIV=\"REFRESH\" content=\"0; url=") +
           copyName.toHtmlEscaped() + QStringLiteral("\">\r\n</html>\r\n");
}

bool ResponseWorkbook::safeInFileName(const QString &text)
{
    if (text.isEmpty() || text.contains(QLatin1String("..")))
        return false;
    for (const QChar c : text)
        if (c == u'/' || c == u'\\' || c == u'"' || c == u'\'' || c == u':' ||
            c.category() == QChar::Other_Control)
            return false;
    return true;
}

void ResponseWorkbook::Load()
{
    m_printSheetsCollected = false;
    m_printSheets.clear();
    m_sheet = platform::Spreadsheet::create();
    const QString path = platform::PathHelper::resolve(platform::PathHelper::join(
        Session().Identity.ExperimentFolder, QStringLiteral("responses.xls")));
    QString reason;
    if (!m_sheet->open(path, reason)) {
        qCWarning(lcWorkbook) << "responses.xls not loaded:" << reason;
        platform::MsgBox(loadMessage(reason), platform::Msg::OkOnly | platform::Msg::Information,
                         QStringLiteral("Sorvanta"));
        // The session goes on without the workbook: nothing asks for it again.
        Session().ResponsesXLSActive = 0;
        m_sheet.reset();
    }
}

bool ResponseWorkbook::stillOpen()
{
    if (isOpen())
        return true;
    if (m_sheet && !m_lostReported) {
        // The engine ended during the session: said once, then the session
        // goes on without the workbook and still writes its data files.
        m_lostReported = true;
        qCWarning(lcWorkbook) << "the spreadsheet engine ended during the session";
        platform::MsgBox(lostMessage(), platform::Msg::OkOnly | platform::Msg::Information,
                         QStringLiteral("Sorvanta"));
    }
    return false;
}

QString ResponseWorkbook::lostMessage()
{
    return QStringLiteral(
        "LibreOffice Calc, which held responses.xls, has ended. The session goes on without the "
        "workbook; its report copies and prints are not made.");
}

void ResponseWorkbook::UpdateResponsesXLS(const QString &varName)
{
    if (!stillOpen())
        return;
    SessionState &s = Session();
    const QString v = varName.toLower();
    const QString skip = s.SkipTarget;
    if (!skip.isEmpty() && skip.compare(QLatin1String("none"), Qt::CaseInsensitive) != 0 &&
        s.SkipTargetOnEntry == skip && v != skip.toLower())
        return;
    if (s.GoBackRequest == -1)
        return;

    const int q = s.CurrentQuestionnaire;
    const int item = s.CurrentItem;
    const ItemRecord *record =
        item >= 1 && item < s.ItemTable.size() ? &s.ItemTable[item] : nullptr;
    const int columns = s.ColumnsPerItem.contains(q, item) ? s.ColumnsPerItem(q, item).toInt() : 0;
    auto answer = [&](int col) {
        return s.Responses.contains(q, item, col) ? s.Responses(q, item, col) : QVariant();
    };
    auto time = [&](int col) {
        return s.ResponseTimes.contains(q, item, col) ? QVariant(s.ResponseTimes(q, item, col))
                                                      : QVariant(0);
    };

    const QList<platform::Spreadsheet::Row> rows = m_sheet->readRows();
    QList<platform::Spreadsheet::CellWrite> writes;
    QMap<int, int> remembered; // position -> row
    int last = 0;
    for (int index = 0; index < rows.size(); ++index) {
        const int r = index + 1;
        const QString a = rows.at(index).a.toLower();
        if (a == u"subject")
            writes.append({cellB(r), s.Identity.SubjectId});
        if (a == u"condition")
            writes.append({cellB(r), s.Identity.ConditionCode});
        if (a == v && record && record->Type == u"custom" && answer(1).toString().isEmpty() &&
            s.Responses.contains(q, item, 1))
            s.Responses(q, item, 1) = rows.at(index).b;
        if (a == v) {
            writes.append({cellB(r), answer(1)});
            remembered[0] = r;
        }
        if (a == u't' + v)
            writes.append({cellB(r), time(1)});
        for (int i = 1; i <= columns; ++i) {
            if (a == v + suffix(i)) {
                writes.append({cellB(r), answer(i)});
                if (i <= 13)
                    remembered[i] = r;
                last = i;
            }
            if (a == u't' + v + suffix(i))
                writes.append({cellB(r), time(i)});
        }
        if (!m_printSheetsCollected && a.contains(QLatin1String("print.")) &&
            rows.at(index).b == u"yes")
            m_printSheets.append(a.mid(6));
        if (a.isEmpty())
            break;
    }
    m_sheet->writeCells(writes);
    // Column C is read after the answers are in and the workbook has
    // recalculated, so that its formulas see them.
    m_sheet->calculateAll();
    QStringList addresses;
    QList<int> order;
    for (int p = 0; p <= last; ++p) {
        if (remembered.contains(p)) {
            addresses.append(QStringLiteral("C") + QString::number(remembered[p]));
            order.append(p);
        }
    }
    const QStringList targets = m_sheet->readTexts(addresses);
    for (const QString &target : targets) {
        const QString c = target.trimmed().toLower();
        if (!c.isEmpty() && c != u"none")
            s.SkipTarget = c;
    }
    m_printSheetsCollected = true;
}

QString ResponseWorkbook::ReplaceTextXLS(QString &text, bool html)
{
    if (!stillOpen())
        return text;
    SessionState &s = Session();
    static const QString showTag = QStringLiteral("<showxls:");
    const qsizetype show = text.indexOf(showTag);
    if (show >= 0) {
        ItemRecord *record = s.CurrentItem >= 1 && s.CurrentItem < s.ItemTable.size()
                                 ? &s.ItemTable[s.CurrentItem]
                                 : nullptr;
        const QString subject = s.Identity.SubjectId;
        const QString var = record ? record->VarName : QString();
        const qsizetype end = text.indexOf(u'>', show);
        const QString name = end < 0 ? text.mid(show + showTag.size())
                                     : text.mid(show + showTag.size(), end - show - showTag.size());
        text.remove(showTag + name + u'>');
        QString macro = name;
        platform::SettingsStore::SaveSetting(QStringLiteral("Sorvanta"), QStringLiteral("XLS"),
                                             QStringLiteral("Macro"), macro.remove(u'!'));
        if (!safeInFileName(subject) || !safeInFileName(var)) {
            qCWarning(lcWorkbook)
                << "no report copy: subject or variable name cannot stand in a file name:"
                << subject << var;
        } else {
            QDir().mkpath(reportsFolder());
            const QString copyName = subject + u'_' + var + QStringLiteral(".xls");
            const QString copy = reportPath(copyName);
            if (m_sheet->saveCopyAs(copy)) {
                if (!name.startsWith(u'!')) {
                    QFile page(reportPath(QStringLiteral("redirect.htm")));
                    if (page.open(QIODevice::WriteOnly))
                        page.write(redirectPage(copyName).toUtf8());
                    if (record)
                        record->BG.FileName = platform::PathHelper::join(
                            s.Identity.DataRoot, QStringLiteral("data/reports/redirect.htm"));
                } else {
                    // Shown in a spreadsheet window of its own, not waited for.
                    const QString office = platform::ProcessLauncher::instance().findProgram(
                        QStringLiteral("soffice"));
                    if (!office.isEmpty())
                        platform::ProcessLauncher::instance().start(
                            office, {QStringLiteral("--calc"), copy});
                }
            }
        }
    }
    const QList<platform::Spreadsheet::Row> rows = m_sheet->readRows();
    for (const platform::Spreadsheet::Row &row : rows) {
        const QString a = row.a.toLower();
        const QString tag = u'<' + a + u'>';
        if (text.contains(tag))
            text.replace(
                tag,
                html ? QString(row.b.toHtmlEscaped()).replace(u'\'', QStringLiteral("&#39;"))
                     : row.b,
                Qt::CaseInsensitive);
        if (a.isEmpty())
            break;
    }
    return text;
}

void ResponseWorkbook::Unload()
{
    if (!stillOpen()) {
        m_sheet.reset();
        return;
    }
    const QString subject = Session().Identity.SubjectId;
    QDir().mkpath(reportsFolder());
    if (safeInFileName(subject))
        m_sheet->saveCopyAs(reportPath(subject + QStringLiteral(".xls")));
    else
        qCWarning(lcWorkbook)
            << "no report copy for a subject code that cannot stand in a file name:" << subject;
    m_sheet->saveCopyAs(reportPath(QStringLiteral("!currentsession.xls")));
    for (const QString &sheet : std::as_const(m_printSheets))
        if (m_sheet->activateSheet(sheet))
            m_sheet->printActiveSheet();
    m_sheet->close();
    m_sheet.reset();
}

} // namespace output
