#include "runner/output/ResponseWorkbook.h"

#include "platform/DialogService.h"
#include "platform/PathHelper.h"
#include "platform/ProcessLauncher.h"
#include "platform/SettingsStore.h"
#include "runner/engine/ResponseStore.h"
#include "runner/engine/SessionCode.h"
#include "runner/engine/SessionState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <cmath>
#include <optional>

Q_LOGGING_CATEGORY(lcWorkbook, "sorvanta.workbook")

namespace runner::output {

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

// An engine that keeps ending is not started again without end.
constexpr int MaxRestarts = 3;

const QString CurrentSessionCopy = QStringLiteral("!currentsession.xls");

// The name a subject code or variable name gives a report copy: its
// link-safe form, none for an empty code (a copy named after nothing but its
// extension would be hidden and shared by every subject without a code).
std::optional<QString> reportName(const engine::SessionCode &code)
{
    if (code.text().isEmpty())
        return std::nullopt;
    return code.linkName();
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
    const QString root = platform::PathHelper::toNative(engine::Session().Identity.DataRoot);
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
    return QStringLiteral("<html>\r\n<meta HTTP-EQUIV=\"REFRESH\" content=\"0; url=") + copyName.toHtmlEscaped() +
           QStringLiteral("\">\r\n</html>\r\n");
}

void ResponseWorkbook::Load()
{
    m_printSheetsCollected = false;
    m_printSheets.clear();
    m_written.clear();
    m_restarts = 0;
    m_restartReported = m_lostReported = m_lost = false;
    m_sheet = platform::Spreadsheet::create();
    m_path = platform::PathHelper::resolve(
        platform::PathHelper::join(engine::Session().Identity.ExperimentFolder, QStringLiteral("responses.xls")));
    QString reason;
    if (!m_sheet->open(m_path, reason)) {
        qCWarning(lcWorkbook) << "responses.xls not loaded:" << reason;
        platform::MsgBox(loadMessage(reason), platform::Msg::OkOnly | platform::Msg::Information,
                         QStringLiteral("Sorvanta"));
        // The session goes on without the workbook: nothing asks for it again.
        engine::Session().ResponsesXLSActive = 0;
        m_sheet.reset();
    }
}

bool ResponseWorkbook::stillOpen()
{
    if (!m_sheet)
        return false;
    return m_sheet->isOpen() || restart();
}

bool ResponseWorkbook::restart()
{
    qCWarning(lcWorkbook) << "the spreadsheet engine ended during the session";
    m_sheet->close();
    m_sheet.reset();
    if (m_restarts < MaxRestarts) {
        ++m_restarts;
        std::unique_ptr<platform::Spreadsheet> engine = platform::Spreadsheet::create();
        QString reason;
        if (engine && engine->open(m_path, reason)) {
            // The workbook again as this session has filled it: its formulas
            // then give what they gave before the engine ended.
            QList<platform::Spreadsheet::CellWrite> cells;
            for (auto it = m_written.cbegin(); it != m_written.cend(); ++it)
                cells.append({it.key(), it.value()});
            engine->writeCells(cells);
            engine->calculateAll();
            if (engine->isOpen())
                m_sheet = std::move(engine);
        } else {
            qCWarning(lcWorkbook) << "the spreadsheet engine did not start again:" << reason;
        }
    }
    // The box comes after the state is settled: the session's own event loop
    // runs while it is up.
    if (m_sheet) {
        qCInfo(lcWorkbook) << "the spreadsheet engine was started again with" << m_written.size()
                           << "cells of this session";
        if (!m_restartReported) {
            m_restartReported = true;
            platform::MsgBox(restartedMessage(), platform::Msg::OkOnly | platform::Msg::Information,
                             QStringLiteral("Sorvanta"));
        }
        return true;
    }
    // The session goes on without the workbook and still writes its data files.
    m_lost = true;
    if (!m_lostReported) {
        m_lostReported = true;
        platform::MsgBox(lostMessage(), platform::Msg::OkOnly | platform::Msg::Information, QStringLiteral("Sorvanta"));
    }
    return false;
}

template <typename Request> auto ResponseWorkbook::ask(Request request) -> decltype(request())
{
    using Result = decltype(request());
    if (!m_sheet)
        return Result();
    Result result = request();
    if (!m_sheet->isOpen()) {
        if (!restart())
            return Result();
        result = request();
    }
    return result;
}

void ResponseWorkbook::writeCells(const QList<platform::Spreadsheet::CellWrite> &cells)
{
    for (const platform::Spreadsheet::CellWrite &cell : cells)
        m_written.insert(cell.address.toUpper(), cell.value);
    ask([&] {
        m_sheet->writeCells(cells);
        return true;
    });
}

QString ResponseWorkbook::restartedMessage()
{
    return QStringLiteral("LibreOffice Calc, which held responses.xls, ended during the session. It has been "
                          "started again, and the answers of this session have been written into the workbook "
                          "again.");
}

QString ResponseWorkbook::lostMessage()
{
    return QStringLiteral("LibreOffice Calc, which held responses.xls, has ended. The session goes on without the "
                          "workbook; its report copies and prints are not made.");
}

QVariant ResponseWorkbook::cellValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() != QMetaType::QString)
        return value;
    static const QRegularExpression decimal(QStringLiteral(R"(\A[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\z)"));
    const QString text = value.toString();
    if (decimal.match(text).hasMatch()) {
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (ok && std::isfinite(number))
            return number;
    }
    return text;
}

void ResponseWorkbook::UpdateResponsesXLS(const QString &varName)
{
    if (!stillOpen())
        return;
    engine::SessionState &s = engine::Session();
    const QString v = varName.toLower();
    const QString skip = s.SkipTarget;
    if (!skip.isEmpty() && skip.compare(QLatin1String("none"), Qt::CaseInsensitive) != 0 &&
        s.SkipTargetOnEntry == skip && v != skip.toLower())
        return;
    if (s.GoBackRequest == -1)
        return;

    const int q = s.CurrentQuestionnaire;
    const int item = s.CurrentItem;
    const engine::ItemRecord *record = item >= 1 && item < s.ItemTable.size() ? &s.ItemTable[item] : nullptr;
    const int columns = s.ColumnsPerItem.contains(q, item) ? s.ColumnsPerItem(q, item).toInt() : 0;
    auto answer = [&](int col) { return s.Responses.contains(q, item, col) ? s.Responses(q, item, col) : QVariant(); };
    auto written = [&](int col) { return cellValue(answer(col)); };
    auto time = [&](int col) {
        return s.ResponseTimes.contains(q, item, col) ? QVariant(s.ResponseTimes(q, item, col)) : QVariant(0);
    };

    const QList<platform::Spreadsheet::Row> rows = ask([this] { return m_sheet->readRows(); });
    QList<platform::Spreadsheet::CellWrite> writes;
    QMap<int, int> remembered; // position -> row
    int last = 0;
    for (int index = 0; index < rows.size(); ++index) {
        const int r = index + 1;
        const QString a = rows.at(index).a.toLower();
        if (a == u"subject")
            writes.append({cellB(r), cellValue(s.Identity.subject().oneLine())});
        if (a == u"condition")
            writes.append({cellB(r), cellValue(s.Identity.condition().oneLine())});
        if (a == v && record && record->Type == u"custom" && answer(1).toString().isEmpty() &&
            s.Responses.contains(q, item, 1))
            engine::ResponseStore::storeAnswer(q, item, 1, rows.at(index).b);
        if (a == v) {
            writes.append({cellB(r), written(1)});
            remembered[0] = r;
        }
        if (a == u't' + v)
            writes.append({cellB(r), time(1)});
        for (int i = 1; i <= columns; ++i) {
            if (a == v + suffix(i)) {
                writes.append({cellB(r), written(i)});
                if (i <= 13)
                    remembered[i] = r;
                last = i;
            }
            if (a == u't' + v + suffix(i))
                writes.append({cellB(r), time(i)});
        }
        if (!m_printSheetsCollected && a.contains(QLatin1String("print.")) && rows.at(index).b == u"yes")
            m_printSheets.append(a.mid(6));
        if (a.isEmpty())
            break;
    }
    writeCells(writes);
    // Column C is read after the answers are in and the workbook has
    // recalculated, so that its formulas see them.
    ask([this] {
        m_sheet->calculateAll();
        return true;
    });
    QStringList addresses;
    QList<int> order;
    for (int p = 0; p <= last; ++p) {
        if (remembered.contains(p)) {
            addresses.append(QStringLiteral("C") + QString::number(remembered[p]));
            order.append(p);
        }
    }
    const QStringList targets = ask([&] { return m_sheet->readTexts(addresses); });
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
    engine::SessionState &s = engine::Session();
    static const QString showTag = QStringLiteral("<showxls:");
    const qsizetype show = text.indexOf(showTag);
    if (show >= 0) {
        engine::ItemRecord *record =
            s.CurrentItem >= 1 && s.CurrentItem < s.ItemTable.size() ? &s.ItemTable[s.CurrentItem] : nullptr;
        const engine::SessionCode subjectCode = s.Identity.subject();
        const engine::SessionCode varCode(record ? record->VarName : QString());
        const qsizetype end = text.indexOf(u'>', show);
        const QString name =
            end < 0 ? text.mid(show + showTag.size()) : text.mid(show + showTag.size(), end - show - showTag.size());
        text.remove(showTag + name + u'>');
        QString macro = name;
        platform::SettingsStore::SaveSetting(QStringLiteral("Sorvanta"), QStringLiteral("XLS"), QStringLiteral("Macro"),
                                             macro.remove(u'!'));
        const std::optional<QString> subject = reportName(subjectCode);
        const std::optional<QString> var = reportName(varCode);
        if (!subject || !var) {
            qCWarning(lcWorkbook) << "no report copy: subject or variable name cannot stand in a file name:"
                                  << subjectCode.text() << varCode.text();
        } else {
            QDir().mkpath(reportsFolder());
            const QString copyName = *subject + u'_' + *var + QStringLiteral(".xls");
            const QString copy = reportPath(copyName);
            if (ask([&] { return m_sheet->saveCopyAs(copy); })) {
                if (!name.startsWith(u'!')) {
                    // A web pane cannot show a workbook: the page opens the
                    // copy as a web page, saved beside it.
                    const QString shownName = *subject + u'_' + *var + QStringLiteral(".html");
                    const bool shown = ask([&] { return m_sheet->saveCopyAs(reportPath(shownName)); });
                    QFile page(reportPath(QStringLiteral("redirect.htm")));
                    if (page.open(QIODevice::WriteOnly))
                        page.write(redirectPage(shown ? shownName : copyName).toUtf8());
                    if (record)
                        record->BG.FileName = platform::PathHelper::join(s.Identity.DataRoot,
                                                                         QStringLiteral("data/reports/redirect.htm"));
                } else {
                    // Shown in a spreadsheet window of its own, not waited for.
                    const QString office = platform::ProcessLauncher::instance().findProgram(QStringLiteral("soffice"));
                    if (!office.isEmpty())
                        platform::ProcessLauncher::instance().start(office, {QStringLiteral("--calc"), copy});
                }
            }
        }
    }
    const QList<platform::Spreadsheet::Row> rows = ask([this] { return m_sheet->readRows(); });
    for (int index = 0; index < rows.size(); ++index) {
        const QString a = rows.at(index).a.toLower();
        const QString tag = u'<' + a + u'>';
        if (text.contains(tag)) {
            // The text of column B as the cell shows it (a date as a date,
            // not its serial number), read only for a tag that is there.
            const QString shown = ask([&] { return m_sheet->readTexts({cellB(index + 1)}); }).value(0);
            text.replace(tag, html ? QString(shown.toHtmlEscaped()).replace(u'\'', QStringLiteral("&#39;")) : shown,
                         Qt::CaseInsensitive);
        }
        if (a.isEmpty())
            break;
    }
    return text;
}

void ResponseWorkbook::Unload()
{
    bool currentSaved = false;
    if (stillOpen()) {
        const engine::SessionCode subjectCode = engine::Session().Identity.subject();
        QDir().mkpath(reportsFolder());
        if (const std::optional<QString> subject = reportName(subjectCode))
            ask([&] { return m_sheet->saveCopyAs(reportPath(*subject + QStringLiteral(".xls"))); });
        else
            qCWarning(lcWorkbook) << "no report copy for a subject code that cannot stand in a file name:"
                                  << subjectCode.text();
        currentSaved = ask([&] { return m_sheet->saveCopyAs(reportPath(CurrentSessionCopy)); });
        // One request each, so that a restarted engine prints the same sheet.
        for (const QString &sheet : std::as_const(m_printSheets))
            ask([&] { return m_sheet->activateSheet(sheet) && m_sheet->printActiveSheet(); });
        if (m_sheet)
            m_sheet->close();
    }
    if (m_lost && !currentSaved && QFile::remove(reportPath(CurrentSessionCopy)))
        // The workbook of an earlier session under the fixed name would pass
        // for this session's.
        qCWarning(lcWorkbook) << "removed" << CurrentSessionCopy
                              << "of an earlier session: this session's workbook was lost";
    m_sheet.reset();
}

} // namespace runner::output
