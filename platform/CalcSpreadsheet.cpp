#include "platform/CalcSpreadsheet.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

Q_LOGGING_CATEGORY(lcCalc, "sorvanta.calc")

namespace platform {

namespace {

const char *HelperScript = R"PY(
import json, os, socket, subprocess, sys, time
import uno
from com.sun.star.beans import PropertyValue

def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p

def answer(message):
    sys.stdout.write(json.dumps(message) + "\n")
    sys.stdout.flush()

def text(value):
    if isinstance(value, float):
        return str(int(value)) if value.is_integer() else repr(value)
    return value

office, profile, pipe = sys.argv[1], sys.argv[2], sys.argv[3]
proc = subprocess.Popen([office, "-env:UserInstallation=" + profile, "--headless", "--invisible",
                         "--norestore", "--nologo", "--nodefault", "--accept=pipe,name=%s;urp;" % pipe],
                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
local = uno.getComponentContext()
resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
context = None
for attempt in range(600):
    try:
        context = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
        break
    except Exception:
        if proc.poll() is not None:
            break
        time.sleep(0.1)
if context is None:
    answer({"ok": False, "error": "LibreOffice Calc did not start"})
    sys.exit(1)
desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
doc = None
sheet = None
answer({"ok": True})

def office_alive():
    # A failed request may be Calc's own refusal or the end of Calc: the
    # bridge to a Calc that has gone refuses even the simplest call.
    if proc.poll() is not None:
        return False
    try:
        desktop.getFrames()
        return True
    except Exception:
        return False

for line in sys.stdin:
    request = json.loads(line)
    op = request["op"]
    try:
        reply = {"ok": True}
        if op == "open":
            # Read-only: the workbook is never saved, and a workbook opened for
            # editing is locked against every other program, another runner's
            # Calc on the same experiment folder among them.
            url = uno.systemPathToFileUrl(request["path"])
            doc = desktop.loadComponentFromURL(url, "_blank", 0,
                                               (prop("Hidden", True), prop("ReadOnly", True)))
            if doc is None or not hasattr(doc, "Sheets"):
                raise RuntimeError("the file is not a workbook")
            sheet = doc.Sheets.getByIndex(0)
            doc.CurrentController.setActiveSheet(sheet)
        elif op == "rows":
            rows, start, done = [], 0, False
            while not done and start < 32767:
                block = sheet.getCellRangeByPosition(0, start, 2, start + 255)
                for values in block.getDataArray():
                    row = [text(v) for v in values]
                    rows.append(row)
                    if row[0] == "":
                        done = True
                        break
                start += 256
            reply["rows"] = rows
        elif op == "write":
            for address, value in request["cells"]:
                cell = sheet.getCellRangeByName(address)
                if value is None:
                    cell.setString("")
                elif isinstance(value, (int, float)) and not isinstance(value, bool):
                    cell.setValue(value)
                else:
                    cell.setString(str(value))
        elif op == "calculate":
            doc.calculateAll()
        elif op == "texts":
            reply["texts"] = [sheet.getCellRangeByName(a).getString() for a in request["addresses"]]
        elif op == "savecopy":
            # Written beside the copy and renamed over it when whole: another
            # station saving the same name ("!currentsession.xls") at the same
            # moment neither fails this one nor tears the file.
            path = request["path"]
            kind = "HTML (StarCalc)" if path.lower().endswith((".htm", ".html")) else "MS Excel 97"
            part = os.path.join(os.path.dirname(path), ".%s.%s.%d.part" % (
                os.path.basename(path), socket.gethostname(), os.getpid()))
            try:
                doc.storeToURL(uno.systemPathToFileUrl(part), (prop("FilterName", kind),))
                os.replace(part, path)
            finally:
                if os.path.exists(part):
                    os.remove(part)
        elif op == "activate":
            found = [n for n in doc.Sheets.ElementNames if n.lower() == request["name"].lower()]
            if not found:
                raise RuntimeError("no sheet " + request["name"])
            sheet = doc.Sheets.getByName(found[0])
            doc.CurrentController.setActiveSheet(sheet)
        elif op == "print":
            # Only the active sheet: the others are hidden while it prints.
            hidden = []
            for name in doc.Sheets.ElementNames:
                other = doc.Sheets.getByName(name)
                if name != sheet.Name and other.IsVisible:
                    other.IsVisible = False
                    hidden.append(other)
            try:
                if request.get("folder"):
                    pdf = os.path.join(request["folder"], sheet.Name + ".pdf")
                    doc.storeToURL(uno.systemPathToFileUrl(pdf), (prop("FilterName", "calc_pdf_Export"),))
                else:
                    doc.print((prop("Wait", True),))
            finally:
                for other in hidden:
                    other.IsVisible = True
        elif op == "close":
            if doc is not None:
                doc.close(True)
            doc = None
            answer(reply)
            break
        answer(reply)
    except Exception as error:
        if not office_alive():
            # Calc itself has gone (crashed or killed): nothing more can be asked of it.
            answer({"ok": False, "ended": True, "error": "LibreOffice Calc has ended"})
            sys.exit(1)
        answer({"ok": False, "error": str(error)})
try:
    desktop.terminate()
except Exception:
    pass
try:
    proc.wait(timeout=10)
except Exception:
    proc.kill()
)PY";

QString &printFolder()
{
    static QString folder;
    return folder;
}

int &profileGeneration()
{
    static int generation = 1;
    return generation;
}

QString helperFolder()
{
    static std::unique_ptr<QTemporaryDir> folder;
    if (!folder)
        folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/sorvanta-calc-XXXXXX"));
    return folder->path();
}

QString texted(const QJsonValue &value)
{
    return value.isString() ? value.toString() : value.isDouble() ? QString::number(value.toDouble()) : QString();
}

} // namespace

std::unique_ptr<Spreadsheet> createCalcSpreadsheet()
{
    return std::make_unique<CalcSpreadsheet>();
}

CalcSpreadsheet::CalcSpreadsheet() = default;

CalcSpreadsheet::~CalcSpreadsheet()
{
    close();
}

void CalcSpreadsheet::setPrintFolder(const QString &folder)
{
    printFolder() = folder;
}

QString CalcSpreadsheet::officeProgram()
{
    for (const char *name : {"soffice", "libreoffice"}) {
        const QString found = QStandardPaths::findExecutable(QLatin1String(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

QString CalcSpreadsheet::pythonProgram()
{
    // Debian's UNO binding belongs to the system's Python.
    if (QFileInfo(QStringLiteral("/usr/bin/python3")).isExecutable())
        return QStringLiteral("/usr/bin/python3");
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

bool CalcSpreadsheet::open(const QString &path, QString &reason)
{
    const QString office = officeProgram();
    const QString python = pythonProgram();
    if (office.isEmpty() || python.isEmpty()) {
        reason = QStringLiteral("LibreOffice Calc is not installed");
        return false;
    }
    if (!QFileInfo(path).isFile()) {
        reason = QStringLiteral("the workbook is missing");
        return false;
    }
    static int instance = 0;
    const QDir folder(helperFolder());
    const QString script = folder.filePath(QStringLiteral("calc_helper.py"));
    if (!QFileInfo::exists(script)) {
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly) || file.write(HelperScript) < 0) {
            reason = QStringLiteral("the helper for LibreOffice Calc cannot be written");
            return false;
        }
    }
    const QString pipe = QStringLiteral("sorvanta_calc_%1_%2").arg(QCoreApplication::applicationPid()).arg(++instance);
    const QString profile =
        QUrl::fromLocalFile(folder.filePath(QStringLiteral("profile-%1").arg(profileGeneration()))).toString();
    m_helper = std::make_unique<QProcess>();
    m_helper->setProcessChannelMode(QProcess::SeparateChannels);
    m_helper->setReadChannel(QProcess::StandardOutput);
    m_helper->start(python, {script, office, profile, pipe});
    if (!m_helper->waitForStarted(10000)) {
        reason = QStringLiteral("the helper for LibreOffice Calc did not start");
        m_helper.reset();
        return false;
    }
    QJsonObject ready = request({}, 90000);
    if (!ready.value(QStringLiteral("ok")).toBool()) {
        reason = ready.value(QStringLiteral("error")).toString(QStringLiteral("LibreOffice Calc did not start"));
        close();
        return false;
    }
    const QJsonObject opened = request(
        {{QStringLiteral("op"), QStringLiteral("open")}, {QStringLiteral("path"), QFileInfo(path).absoluteFilePath()}},
        60000);
    if (!opened.value(QStringLiteral("ok")).toBool()) {
        reason = QStringLiteral("LibreOffice Calc cannot read it (") +
                 opened.value(QStringLiteral("error")).toString() + u')';
        close();
        return false;
    }
    m_open = true;
    return true;
}

QJsonObject CalcSpreadsheet::request(const QJsonObject &message, int timeoutMs)
{
    if (!m_helper || m_helper->state() != QProcess::Running) {
        m_open = false;
        return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("LibreOffice Calc has ended")}};
    }
    if (!message.isEmpty())
        m_helper->write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n');
    QElapsedTimer waited;
    waited.start();
    while (!m_helper->canReadLine()) {
        const int left = timeoutMs - int(waited.elapsed());
        if (left <= 0 || m_helper->state() != QProcess::Running || !m_helper->waitForReadyRead(left)) {
            if (m_helper->canReadLine())
                break;
            qCWarning(lcCalc) << "LibreOffice Calc did not answer" << message.value(QStringLiteral("op"));
            m_open = false;
            m_helper->kill();
            m_helper->waitForFinished(3000);
            return {{QStringLiteral("ok"), false},
                    {QStringLiteral("error"), QStringLiteral("LibreOffice Calc did not answer")}};
        }
    }
    const QJsonObject reply = QJsonDocument::fromJson(m_helper->readLine()).object();
    if (!reply.value(QStringLiteral("ok")).toBool())
        qCWarning(lcCalc) << message.value(QStringLiteral("op")).toString()
                          << reply.value(QStringLiteral("error")).toString();
    if (reply.value(QStringLiteral("ended")).toBool()) {
        // Calc crashed or was killed; the helper ends with it. Its profile
        // may be left half written, so the next Calc gets a fresh one.
        m_open = false;
        ++profileGeneration();
        m_helper->waitForFinished(5000);
    }
    return reply;
}

QList<Spreadsheet::Row> CalcSpreadsheet::readRows()
{
    QList<Row> rows;
    const QJsonArray list =
        request({{QStringLiteral("op"), QStringLiteral("rows")}}).value(QStringLiteral("rows")).toArray();
    for (const QJsonValue &value : list) {
        const QJsonArray row = value.toArray();
        rows.append({texted(row.at(0)), texted(row.at(1)), texted(row.at(2))});
    }
    return rows;
}

void CalcSpreadsheet::writeCells(const QList<CellWrite> &cells)
{
    QJsonArray list;
    for (const CellWrite &cell : cells) {
        QJsonValue value;
        if (!cell.value.isValid() || cell.value.isNull())
            value = QJsonValue::Null;
        else if (cell.value.typeId() == QMetaType::QString)
            value = cell.value.toString();
        else
            value = cell.value.toDouble();
        list.append(QJsonArray{cell.address, value});
    }
    request({{QStringLiteral("op"), QStringLiteral("write")}, {QStringLiteral("cells"), list}});
}

void CalcSpreadsheet::calculateAll()
{
    request({{QStringLiteral("op"), QStringLiteral("calculate")}});
}

QStringList CalcSpreadsheet::readTexts(const QStringList &addresses)
{
    QStringList texts;
    const QJsonArray list = request({{QStringLiteral("op"), QStringLiteral("texts")},
                                     {QStringLiteral("addresses"), QJsonArray::fromStringList(addresses)}})
                                .value(QStringLiteral("texts"))
                                .toArray();
    for (const QJsonValue &value : list)
        texts.append(value.toString());
    while (texts.size() < addresses.size())
        texts.append(QString());
    return texts;
}

bool CalcSpreadsheet::saveCopyAs(const QString &path)
{
    return request({{QStringLiteral("op"), QStringLiteral("savecopy")},
                    {QStringLiteral("path"), QFileInfo(path).absoluteFilePath()}},
                   60000)
        .value(QStringLiteral("ok"))
        .toBool();
}

bool CalcSpreadsheet::activateSheet(const QString &name)
{
    return request({{QStringLiteral("op"), QStringLiteral("activate")}, {QStringLiteral("name"), name}})
        .value(QStringLiteral("ok"))
        .toBool();
}

bool CalcSpreadsheet::printActiveSheet()
{
    return request({{QStringLiteral("op"), QStringLiteral("print")}, {QStringLiteral("folder"), printFolder()}}, 120000)
        .value(QStringLiteral("ok"))
        .toBool();
}

void CalcSpreadsheet::close()
{
    if (!m_helper)
        return;
    if (m_helper->state() == QProcess::Running) {
        request({{QStringLiteral("op"), QStringLiteral("close")}}, 20000);
        m_helper->closeWriteChannel();
        if (!m_helper->waitForFinished(15000)) {
            m_helper->kill();
            m_helper->waitForFinished(3000);
        }
    }
    m_helper.reset();
    m_open = false;
}

} // namespace platform
