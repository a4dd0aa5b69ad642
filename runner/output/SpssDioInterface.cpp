#include "runner/output/SpssDioInterface.h"

#include "runner/engine/NumberRules.h"

#include "platform/DialogService.h"
#include "platform/FileAccess.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <readstat.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace runner::output {

namespace {

constexpr int StringWidth = 50;

std::function<bool(qint64)> &writeProbe()
{
    static std::function<bool(qint64)> probe;
    return probe;
}

QString matchKey(const QString &name)
{
    QString key = name;
    key.remove(QChar(0));
    return key.trimmed().toLower();
}

// Names an SPSS reader accepts; a name it would refuse is left out of a new
// file instead of spoiling the whole file.
bool isValidSpssName(const QString &name)
{
    static const QStringList reserved = {
        u"all"_s, u"and"_s, u"by"_s,  u"eq"_s, u"ge"_s, u"gt"_s,   u"le"_s,
        u"lt"_s,  u"ne"_s,  u"not"_s, u"or"_s, u"to"_s, u"with"_s,
    };
    if (name.isEmpty() || name.size() > 64 || name.endsWith(u'.'))
        return false;
    const QChar first = name.front();
    if (!(first.isLetter() || first == u'@' || first == u'#' || first == u'$'))
        return false;
    for (QChar c : name) {
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'@' || c == u'#' || c == u'$'))
            return false;
    }
    return !reserved.contains(name.toLower());
}

// Cuts a text to a string variable's byte width without splitting a character.
std::string fitted(const std::string &text, size_t width)
{
    if (text.size() <= width)
        return text;
    const QByteArray bytes = QByteArray::fromStdString(text);
    if (size_t(bytes.size()) <= width)
        return bytes.toStdString();
    qsizetype cut = qsizetype(width);
    while (cut > 0 && (uchar(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    return bytes.left(cut).toStdString();
}

struct Cell
{
    bool missing = true;
    double number = 0;
    std::string text;
};

struct MissingValue
{
    bool isString = false;
    double lo = 0, hi = 0;
    std::string textLo, textHi;
};

struct FileVariable
{
    std::string name;
    readstat_type_t type = READSTAT_TYPE_DOUBLE;
    size_t width = 0; // strings only
    std::string label;
    std::string format;
    readstat_measure_t measure = READSTAT_MEASURE_UNKNOWN;
    readstat_alignment_t alignment = READSTAT_ALIGNMENT_UNKNOWN;
    int displayWidth = 0;
    std::vector<MissingValue> missing;
    std::string labelSet;

    bool isString() const { return type == READSTAT_TYPE_STRING; }
};

struct ValueLabel
{
    bool isString = false;
    double number = 0;
    std::string text;
    std::string label;
};

struct LabelSet
{
    std::string name;
    readstat_type_t type = READSTAT_TYPE_DOUBLE;
    std::vector<ValueLabel> labels;
};

struct SavContents
{
    std::string fileLabel;
    std::vector<FileVariable> variables;
    std::vector<LabelSet> labelSets;
    std::vector<std::vector<Cell>> rows;
};

// ---- reading -------------------------------------------------------------

// A text of the file as the writer takes it, UTF-8. ReadStat gives the texts
// of a file that names no encoding as they are stored: those are read in the
// documents' code page, as the lab machines wrote them, since written back
// as they are they would make the file unreadable.
std::string storedText(const char *text)
{
    if (!text)
        return {};
    const QByteArray bytes(text);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(bytes);
    return (utf8.hasError() ? platform::TextCodec::decode(bytes) : decoded).toUtf8().toStdString();
}

int onMetadata(readstat_metadata_t *metadata, void *ctx)
{
    auto *contents = static_cast<SavContents *>(ctx);
    contents->fileLabel = storedText(readstat_get_file_label(metadata));
    // No room is made for the case count of the header: a damaged one may
    // claim two thousand million cases. The rows grow as they are read.
    return READSTAT_HANDLER_OK;
}

int onVariable(int index, readstat_variable_t *variable, const char *valLabels, void *ctx)
{
    auto *contents = static_cast<SavContents *>(ctx);
    // A variable without a name (a damaged dictionary) could not be written
    // again: the file counts as one that cannot be read.
    const char *name = readstat_variable_get_name(variable);
    if (!name)
        return READSTAT_HANDLER_ABORT;
    if (size_t(index) >= contents->variables.size())
        contents->variables.resize(size_t(index) + 1);
    FileVariable &v = contents->variables[size_t(index)];
    v.name = storedText(name);
    v.type = readstat_variable_get_type_class(variable) == READSTAT_TYPE_CLASS_STRING ? READSTAT_TYPE_STRING
                                                                                      : READSTAT_TYPE_DOUBLE;
    v.width = v.isString() ? readstat_variable_get_storage_width(variable) : 0;
    v.label = storedText(readstat_variable_get_label(variable));
    if (const char *format = readstat_variable_get_format(variable))
        v.format = format;
    // The declared width ("A50"), not the storage, which is rounded up to 8 bytes.
    if (v.isString() && v.format.size() > 1 && (v.format[0] == 'A' || v.format[0] == 'a')) {
        const int declared = std::atoi(v.format.c_str() + 1);
        if (declared > 0 && size_t(declared) <= v.width)
            v.width = size_t(declared);
    }
    v.measure = readstat_variable_get_measure(variable);
    v.alignment = readstat_variable_get_alignment(variable);
    v.displayWidth = readstat_variable_get_display_width(variable);
    for (int i = 0; i < readstat_variable_get_missing_ranges_count(variable); ++i) {
        const readstat_value_t lo = readstat_variable_get_missing_range_lo(variable, i);
        const readstat_value_t hi = readstat_variable_get_missing_range_hi(variable, i);
        MissingValue m;
        m.isString = readstat_value_type_class(lo) == READSTAT_TYPE_CLASS_STRING;
        if (m.isString) {
            m.textLo = storedText(readstat_string_value(lo));
            m.textHi = storedText(readstat_string_value(hi));
        } else {
            m.lo = readstat_double_value(lo);
            m.hi = readstat_double_value(hi);
        }
        v.missing.push_back(std::move(m));
    }
    v.labelSet = storedText(valLabels);
    return READSTAT_HANDLER_OK;
}

int onValue(int obsIndex, readstat_variable_t *variable, readstat_value_t value, void *ctx)
{
    auto *contents = static_cast<SavContents *>(ctx);
    if (obsIndex < 0)
        return READSTAT_HANDLER_OK;
    if (size_t(obsIndex) >= contents->rows.size())
        contents->rows.resize(size_t(obsIndex) + 1, std::vector<Cell>(contents->variables.size()));
    std::vector<Cell> &row = contents->rows[size_t(obsIndex)];
    const int index = readstat_variable_get_index(variable);
    if (index < 0 || size_t(index) >= row.size())
        return READSTAT_HANDLER_OK;
    Cell &cell = row[size_t(index)];
    if (readstat_value_type_class(value) == READSTAT_TYPE_CLASS_STRING) {
        cell.missing = false;
        cell.text = storedText(readstat_string_value(value));
    } else if (!readstat_value_is_system_missing(value)) {
        cell.missing = false;
        cell.number = readstat_double_value(value);
    }
    return READSTAT_HANDLER_OK;
}

int onValueLabel(const char *valLabels, readstat_value_t value, const char *label, void *ctx)
{
    auto *contents = static_cast<SavContents *>(ctx);
    if (!valLabels)
        return READSTAT_HANDLER_OK;
    const std::string name = storedText(valLabels);
    LabelSet *set = nullptr;
    for (LabelSet &s : contents->labelSets) {
        if (s.name == name)
            set = &s;
    }
    if (!set) {
        contents->labelSets.push_back({name, READSTAT_TYPE_DOUBLE, {}});
        set = &contents->labelSets.back();
    }
    ValueLabel l;
    l.isString = readstat_value_type_class(value) == READSTAT_TYPE_CLASS_STRING;
    if (l.isString) {
        set->type = READSTAT_TYPE_STRING;
        l.text = storedText(readstat_string_value(value));
    } else {
        l.number = readstat_double_value(value);
    }
    l.label = storedText(label);
    set->labels.push_back(std::move(l));
    return READSTAT_HANDLER_OK;
}

bool readSav(const QString &path, SavContents &contents)
{
    std::unique_ptr<readstat_parser_t, decltype(&readstat_parser_free)> parser(readstat_parser_init(),
                                                                               &readstat_parser_free);
    readstat_set_metadata_handler(parser.get(), &onMetadata);
    readstat_set_variable_handler(parser.get(), &onVariable);
    readstat_set_value_handler(parser.get(), &onValue);
    readstat_set_value_label_handler(parser.get(), &onValueLabel);
    const QByteArray native = QFile::encodeName(path);
    if (readstat_parse_sav(parser.get(), native.constData(), &contents) != READSTAT_OK)
        return false;
    for (auto &row : contents.rows)
        row.resize(contents.variables.size());
    return true;
}

// ---- writing -------------------------------------------------------------

struct Sink
{
    platform::ReplacingFile *file = nullptr;
    qint64 written = 0;
    bool failed = false; // a write of the file failed (not ReadStat refusing the contents)
};

// A failure is reported as 0 bytes written: ReadStat compares the result as
// an unsigned size, so -1 would pass for success.
ssize_t writeBytes(const void *data, size_t len, void *ctx)
{
    auto *sink = static_cast<Sink *>(ctx);
    if ((writeProbe() && !writeProbe()(sink->written)) ||
        !sink->file->write(static_cast<const char *>(data), qint64(len))) {
        sink->failed = true;
        return 0;
    }
    sink->written += qint64(len);
    return ssize_t(len);
}

bool insert(readstat_writer_t *writer, const readstat_variable_t *variable, const FileVariable &v, const Cell &cell)
{
    if (v.isString())
        return readstat_insert_string_value(writer, variable, cell.missing ? "" : fitted(cell.text, v.width).c_str()) ==
               READSTAT_OK;
    if (cell.missing)
        return readstat_insert_missing_value(writer, variable) == READSTAT_OK;
    return readstat_insert_double_value(writer, variable, cell.number) == READSTAT_OK;
}

// Refused: ReadStat does not write these contents (names or values of a
// damaged file that it read all the same); the file is left as it was.
enum class WriteResult { Written, Failed, Refused };

WriteResult writeSav(const QString &path, const SavContents &contents, QString *reason)
{
    platform::ReplacingFile file;
    auto failed = [&](WriteResult result = WriteResult::Failed) {
        if (reason)
            *reason = file.errorString().isEmpty() ? u"the SPSS file could not be written"_s : file.errorString();
        file.cancel();
        return result;
    };
    if (!file.open(path))
        return failed();
    Sink sink{&file, 0};

    std::unique_ptr<readstat_writer_t, decltype(&readstat_writer_free)> writer(readstat_writer_init(),
                                                                               &readstat_writer_free);
    readstat_set_data_writer(writer.get(), &writeBytes);
    readstat_writer_set_compression(writer.get(), READSTAT_COMPRESS_ROWS);
    if (!contents.fileLabel.empty())
        readstat_writer_set_file_label(writer.get(), contents.fileLabel.c_str());

    QHash<QString, readstat_label_set_t *> labelSets;
    for (const LabelSet &set : contents.labelSets) {
        readstat_label_set_t *s = readstat_add_label_set(writer.get(), set.type, set.name.c_str());
        for (const ValueLabel &l : set.labels) {
            if (l.isString)
                readstat_label_string_value(s, l.text.c_str(), l.label.c_str());
            else
                readstat_label_double_value(s, l.number, l.label.c_str());
        }
        labelSets.insert(QString::fromStdString(set.name), s);
    }

    std::vector<readstat_variable_t *> handles;
    handles.reserve(contents.variables.size());
    for (const FileVariable &v : contents.variables) {
        readstat_variable_t *variable = readstat_add_variable(writer.get(), v.name.c_str(), v.type, v.width);
        if (!v.label.empty())
            readstat_variable_set_label(variable, v.label.c_str());
        if (!v.format.empty())
            readstat_variable_set_format(variable, v.format.c_str());
        if (v.measure != READSTAT_MEASURE_UNKNOWN)
            readstat_variable_set_measure(variable, v.measure);
        if (v.alignment != READSTAT_ALIGNMENT_UNKNOWN)
            readstat_variable_set_alignment(variable, v.alignment);
        if (v.displayWidth > 0)
            readstat_variable_set_display_width(variable, v.displayWidth);
        for (const MissingValue &m : v.missing) {
            if (m.isString) {
                if (m.textLo == m.textHi)
                    readstat_variable_add_missing_string_value(variable, m.textLo.c_str());
                else
                    readstat_variable_add_missing_string_range(variable, m.textLo.c_str(), m.textHi.c_str());
            } else if (m.lo == m.hi) {
                readstat_variable_add_missing_double_value(variable, m.lo);
            } else {
                readstat_variable_add_missing_double_range(variable, m.lo, m.hi);
            }
        }
        if (!v.labelSet.empty()) {
            if (readstat_label_set_t *s = labelSets.value(QString::fromStdString(v.labelSet)))
                readstat_variable_set_label_set(variable, s);
        }
        handles.push_back(variable);
    }

    bool ok = readstat_begin_writing_sav(writer.get(), &sink, long(contents.rows.size())) == READSTAT_OK;
    for (size_t r = 0; ok && r < contents.rows.size(); ++r) {
        ok = readstat_begin_row(writer.get()) == READSTAT_OK;
        for (size_t i = 0; ok && i < handles.size(); ++i)
            ok = insert(writer.get(), handles[i], contents.variables[i], contents.rows[r][i]);
        ok = ok && readstat_end_row(writer.get()) == READSTAT_OK;
    }
    ok = ok && readstat_end_writing(writer.get()) == READSTAT_OK;
    if (!ok)
        return failed(sink.failed ? WriteResult::Failed : WriteResult::Refused);
    // Every write, the sync and the rename over the old file are checked:
    // only a complete file on the disk takes the old one's place.
    if (!file.commit())
        return failed();
    return WriteResult::Written;
}

// ---- one case ------------------------------------------------------------

void defineVariables(const SpssVariableList &list, SavContents &contents)
{
    QList<QString> defined;
    for (const SpssVariable &entry : list) {
        const QString name = entry.Name.trimmed();
        if (!isValidSpssName(name) || defined.contains(name.toLower()))
            continue;
        defined.append(name.toLower());
        FileVariable v;
        v.name = name.toStdString();
        v.type = entry.Type == SpssVariable::Numeric ? READSTAT_TYPE_DOUBLE : READSTAT_TYPE_STRING;
        v.width = v.isString() ? StringWidth : 0;
        v.label = entry.Label.trimmed().toStdString();
        contents.variables.push_back(std::move(v));
    }
}

std::vector<Cell> caseCells(const SpssVariableList &list, const std::vector<FileVariable> &fileVariables)
{
    std::vector<Cell> cells(fileVariables.size());
    // Every file variable of each name, in file order.
    QHash<QString, QList<size_t>> byName;
    for (size_t i = 0; i < fileVariables.size(); ++i)
        byName[matchKey(QString::fromStdString(fileVariables[i].name))].append(i);
    for (const SpssVariable &entry : list) {
        for (const size_t i : byName.value(matchKey(entry.Name))) {
            const FileVariable &v = fileVariables[i];
            Cell &cell = cells[i];
            const bool entryIsString = entry.Type != SpssVariable::Numeric;
            const QString shownName = entry.Name.leftJustified(9, u' ', true);
            if (!v.isString() && entryIsString) {
                platform::MsgBox(u"The variable "_s + shownName +
                                     u" is a string but is stored in the SPSS file as numeric.  It will be "
                                     u"converted to a number to match the exisiting data file.  Non-numeric "
                                     u"characters may be lost in this process."_s,
                                 platform::Msg::Information);
                const double number = engine::NumberRules::LeadingNumberOrInfinity(entry.StrValue);
                cell.missing = !std::isfinite(number); // beyond a double's range
                cell.number = cell.missing ? 0 : number;
            } else if (v.isString() && !entryIsString) {
                platform::MsgBox(u"The variable "_s + shownName +
                                     u" is numeric but is stored in the SPSS file as a string.  It will be "
                                     u"converted to a string to match the exisiting data file."_s,
                                 platform::Msg::Information);
                cell.missing = false;
                cell.text = engine::NumberRules::NumberText(entry.NumValue).toUtf8().toStdString();
            } else if (v.isString()) {
                cell.missing = false;
                cell.text = entry.StrValue.toUtf8().toStdString();
            } else {
                cell.missing = !std::isfinite(entry.NumValue);
                cell.number = entry.NumValue;
            }
        }
    }
    return cells;
}

} // namespace

namespace {
SpssAppendResult appendBesideDamaged(const QString &damagedPath, const SpssVariableList &variables, QString *reason);
}

SpssAppendResult AppendSpssCase(const QString &path, const SpssVariableList &variables, QString *reason)
{
    if (variables.isEmpty())
        return SpssAppendResult::NothingToWrite;

    const QString absolute = QFileInfo(path).absoluteFilePath();
    SavContents contents;
    const bool existing = QFileInfo(absolute).isFile();
    if (existing) {
        for (;;) {
            QFile probe;
            const auto opened = platform::FileAccess::open(probe, absolute, platform::FileAccess::Mode::ReadWrite);
            if (opened == platform::FileAccess::Result::Ok)
                break;
            if (opened == platform::FileAccess::Result::Failed) {
                if (reason)
                    *reason = u"the file cannot be opened"_s;
                return SpssAppendResult::Failed;
            }
            const int answer =
                platform::MsgBox(u"Error opening SPSS file for append.  Make sure file is not already open."_s,
                                 int(platform::Msg::OkCancel) + platform::Msg::Information);
            if (answer != platform::Msg::Ok)
                return SpssAppendResult::Cancelled;
        }
        // A file that cannot be read is never replaced: its sessions would
        // be lost. The case goes to a file of its own beside it.
        if (!readSav(absolute, contents))
            return appendBesideDamaged(absolute, variables, reason);
    } else {
        defineVariables(variables, contents);
    }

    contents.rows.push_back(caseCells(variables, contents.variables));
    switch (writeSav(absolute, contents, reason)) {
    case WriteResult::Written:
        return SpssAppendResult::Written;
    case WriteResult::Refused:
        // What was read cannot be written again: the file is as damaged as
        // one that cannot be read, and is kept as such.
        if (existing)
            return appendBesideDamaged(absolute, variables, reason);
        break;
    case WriteResult::Failed:
        break;
    }
    return SpssAppendResult::Failed;
}

QString ContinuationPath(const QString &damagedPath, int number)
{
    const QFileInfo damaged(damagedPath);
    return damaged.absoluteDir().filePath(damaged.completeBaseName() + u" (continued "_s + QString::number(number) +
                                          u")."_s + damaged.suffix());
}

namespace {

SpssAppendResult appendBesideDamaged(const QString &damagedPath, const SpssVariableList &variables, QString *reason)
{
    // The first continuation that is missing or readable; one that is
    // damaged too is kept as well.
    for (int number = 1; number < 1000; ++number) {
        const QString continuation = ContinuationPath(damagedPath, number);
        SavContents contents;
        const bool existing = QFileInfo(continuation).isFile();
        if (existing) {
            if (!readSav(continuation, contents))
                continue;
        } else {
            defineVariables(variables, contents);
        }
        contents.rows.push_back(caseCells(variables, contents.variables));
        QString why;
        const WriteResult result = writeSav(continuation, contents, &why);
        if (result == WriteResult::Refused && existing)
            continue;
        const bool written = result == WriteResult::Written;
        platform::MsgBox(u"The SPSS data file "_s + QDir::toNativeSeparators(damagedPath) +
                             u" cannot be read (it is damaged or cut short). It was left untouched. "_s +
                             (written
                                  ? QString(u"This session's case was written to "_s +
                                            QDir::toNativeSeparators(continuation) + u" instead."_s)
                                  : QString(u"This session's case could not be written to "_s +
                                            QDir::toNativeSeparators(continuation) + u" either: "_s + why + u"."_s)),
                         platform::Msg::Exclamation);
        if (written)
            return SpssAppendResult::WrittenBeside;
        if (reason)
            *reason = why;
        return SpssAppendResult::Failed;
    }
    if (reason)
        *reason = u"the file cannot be read"_s;
    return SpssAppendResult::Failed;
}

} // namespace

void setSpssWriteProbe(std::function<bool(qint64 offset)> probe)
{
    writeProbe() = std::move(probe);
}

} // namespace runner::output
