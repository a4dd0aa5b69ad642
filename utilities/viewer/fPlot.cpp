#include "utilities/viewer/fPlot.h"

#include "platform/DialogService.h"

#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>

namespace glissard {

namespace {

const QString All = QStringLiteral("!All");

QListWidgetItem *checkable(QListWidget *list, const QString &text)
{
    auto *item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    return item;
}

bool checked(const QListWidget *list, int row)
{
    return list->item(row)->checkState() == Qt::Checked;
}

} // namespace

fPlot::fPlot(std::shared_ptr<RatingFile> file, int tag, QWidget *parent)
    : QWidget(parent), m_file(std::move(file)), m_tag(tag)
{
    setObjectName(QStringLiteral("fPlot"));
    setWindowTitle(QStringLiteral(" Untitled"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_conditions = new QListWidget(this);
    m_conditions->setObjectName(QStringLiteral("listSubjects0"));
    m_ratings = new QListWidget(this);
    m_ratings->setObjectName(QStringLiteral("listSubjects1"));
    for (QListWidget *list : {m_conditions, m_ratings})
        connect(list, &QListWidget::itemChanged, this,
                [this, list](QListWidgetItem *item) { listChanged(list, item); });

    m_series = new QLineSeries;
    m_series->setObjectName(QStringLiteral("Plot1"));
    m_chart = new QChart;
    m_chart->addSeries(m_series);
    m_chart->legend()->hide();
    m_x = new QValueAxis;
    m_y = new QValueAxis;
    m_x->setTitleText(QStringLiteral("Seconds"));
    m_chart->addAxis(m_x, Qt::AlignBottom);
    m_chart->addAxis(m_y, Qt::AlignLeft);
    m_series->attachAxis(m_x);
    m_series->attachAxis(m_y);
    m_view = new QChartView(m_chart, this);
    m_view->setObjectName(QStringLiteral("CWGraph1"));
    m_view->setRenderHint(QPainter::Antialiasing, false);

    const auto box = [this](const char *name) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        return edit;
    };
    m_range1 = box("txtRange1");
    m_range2 = box("txtRange2");
    // Whole seconds only: the graph and the value row need numbers.
    for (QLineEdit *range : {m_range1, m_range2}) {
        range->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), range));
        connect(range, &QLineEdit::textChanged, this, &fPlot::rangeChanged);
    }
    m_values = box("Text3");
    m_values->setReadOnly(true);
    m_mean = box("Text1");
    m_mean->setReadOnly(true);
    m_stdev = box("Text2");
    m_stdev->setReadOnly(true);
    m_stdev->setText(QStringLiteral(" "));

    const auto upDown = [this](int element) {
        auto *pair = new QVBoxLayout;
        pair->setSpacing(0);
        for (const bool up : {true, false}) {
            auto *button = new QToolButton(this);
            button->setObjectName(
                QStringLiteral("UpDown1_%1_%2").arg(element).arg(up ? QStringLiteral("up") : QStringLiteral("down")));
            button->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
            connect(button, &QToolButton::clicked, this, [this, element, up] { step(element, up); });
            pair->addWidget(button);
        }
        return pair;
    };
    auto *copy = new QPushButton(QStringLiteral("Copy"), this);
    copy->setObjectName(QStringLiteral("Command1"));
    copy->setToolTip(QStringLiteral("Copy Values to Spreadsheet"));
    connect(copy, &QPushButton::clicked, this, &fPlot::copyValues);

    // The lists on the left; the graph over two rows of boxes on the right.
    // The row of plotted values takes the width that the window gives.
    auto *grid = new QGridLayout(this);
    auto *lists = new QVBoxLayout;
    lists->addWidget(new QLabel(QStringLiteral("Select if..."), this));
    lists->addWidget(new QLabel(QStringLiteral("Condition ="), this));
    lists->addWidget(m_conditions);
    lists->addWidget(new QLabel(QStringLiteral("AND Subject ID ="), this));
    lists->addWidget(m_ratings);
    grid->addLayout(lists, 0, 0, 3, 1);
    grid->addWidget(m_view, 0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);
    auto *rangeRow = new QHBoxLayout;
    rangeRow->addWidget(new QLabel(QStringLiteral("Range:"), this));
    rangeRow->addWidget(m_range1);
    rangeRow->addLayout(upDown(0));
    rangeRow->addWidget(new QLabel(QStringLiteral("To:"), this));
    rangeRow->addWidget(m_range2);
    rangeRow->addLayout(upDown(1));
    rangeRow->addStretch(1);
    rangeRow->addWidget(new QLabel(QStringLiteral("Mean:"), this));
    rangeRow->addWidget(m_mean);
    grid->addLayout(rangeRow, 1, 1);
    auto *valueRow = new QHBoxLayout;
    valueRow->addWidget(new QLabel(QStringLiteral("Plotted Values"), this));
    valueRow->addWidget(m_values, 1);
    valueRow->addWidget(copy);
    valueRow->addWidget(new QLabel(QStringLiteral("StDev:"), this));
    valueRow->addWidget(m_stdev);
    grid->addLayout(valueRow, 2, 1);
}

void fPlot::PreparePlot()
{
    const QString error = readRatingFile(m_file->FileName, *m_file);
    {
        // Filling the lists is no user's check: the plot comes once all is read.
        const QSignalBlocker blockRatings(m_ratings);
        const QSignalBlocker blockConditions(m_conditions);
        checkable(m_ratings, All);
        checkable(m_conditions, All);
        for (const RatingLine &line : std::as_const(m_file->Lines))
            checkable(m_ratings, QStringLiteral("%1. Subj %2").arg(line.Index).arg(line.Subject));
        for (const QString &condition : std::as_const(m_file->Conditions))
            checkable(m_conditions, condition);
    }
    if (!error.isEmpty())
        platform::MsgBox(error, platform::Msg::Information);
    if (m_file->Lines.isEmpty())
        return;
    {
        const QSignalBlocker block1(m_range1);
        const QSignalBlocker block2(m_range2);
        m_range1->setText(QStringLiteral("1"));
        m_range2->setText(QString::number(m_file->MaxSeconds));
    }
    m_x->setRange(1, std::max(2, m_file->MaxSeconds));
    m_y->setRange(m_file->Lines.first().Low, m_file->Lines.first().High);
    m_ready = true;
    m_conditions->item(0)->setCheckState(Qt::Checked);
    m_ratings->item(0)->setCheckState(Qt::Checked);
}

void fPlot::listChanged(QListWidget *list, QListWidgetItem *item)
{
    if (m_checking)
        return;
    if (list->row(item) == 0 && item->checkState() == Qt::Checked) {
        m_checking = true;
        for (int i = 1; i < list->count(); ++i)
            list->item(i)->setCheckState(Qt::Checked);
        m_checking = false;
    }
    Plot();
}

void fPlot::Plot()
{
    // Ratings of a single second have no range wider than 1 to 1: that one is valid.
    const bool single = m_file->MaxSeconds == 1 && value(m_range1) == 1 && value(m_range2) == 1;
    if (value(m_range2) <= value(m_range1) && !single) {
        setRange(1, m_file->MaxSeconds);
        m_x->setRange(1, std::max(2, m_file->MaxSeconds));
        platform::MsgBox(QStringLiteral("Upper Range must be greater than Lower Range"), platform::Msg::Information);
    }
    QSet<QString> conditions;
    for (int c = 1; c < m_conditions->count(); ++c) {
        if (checked(m_conditions, c))
            conditions.insert(m_conditions->item(c)->text());
    }
    for (int i = 1; i < m_ratings->count() && i <= m_file->Lines.size(); ++i) {
        RatingLine &line = m_file->Lines[i - 1];
        line.Selected = checked(m_ratings, i) && conditions.contains(line.Condition);
    }
    m_file->Mean = meanCurve(*m_file);

    QList<QPointF> points;
    points.reserve(m_file->Mean.size());
    for (int s = 0; s < m_file->Mean.size(); ++s) {
        if (!std::isnan(m_file->Mean.at(s)))
            points << QPointF(s + 1, m_file->Mean.at(s));
    }
    m_series->replace(points);
    CalculateStats();
}

void fPlot::CalculateStats()
{
    if (m_range1->text().isEmpty() || m_range2->text().isEmpty())
        return;
    const RangeStats stats = rangeStats(m_file->Mean, value(m_range1), value(m_range2));
    m_values->setText(stats.row);
    m_mean->setText(stats.mean);
    m_stdev->setText(stats.stdev);
}

void fPlot::PlotRange()
{
    m_x->setRange(value(m_range1), value(m_range2));
    Plot();
}

int fPlot::value(const QLineEdit *box) const
{
    return box->text().toInt();
}

void fPlot::setRange(int low, int high)
{
    const QSignalBlocker block1(m_range1);
    const QSignalBlocker block2(m_range2);
    m_range1->setText(QString::number(low));
    m_range2->setText(QString::number(high));
}

void fPlot::rangeChanged()
{
    if (!m_ready || m_range1->text().isEmpty() || m_range2->text().isEmpty() || value(m_range2) <= value(m_range1))
        return;
    // A corrected text is a change of its own and redraws by this same rule.
    if (value(m_range1) < 1) {
        m_range1->setText(QStringLiteral("1"));
        return;
    }
    if (value(m_range2) > m_file->MaxSeconds) {
        m_range2->setText(QString::number(m_file->MaxSeconds));
        return;
    }
    PlotRange();
}

void fPlot::step(int element, bool up)
{
    const int lo = value(m_range1);
    const int hi = value(m_range2);
    if (element == 0) {
        if (up && hi - 1 <= lo)
            return;
        m_range1->setText(QString::number(up ? lo + 1 : lo - 1));
    } else {
        if (!up && lo + 1 >= hi)
            return;
        m_range2->setText(QString::number(up ? hi + 1 : hi - 1));
    }
}

void fPlot::copyValues()
{
    m_values->setFocus();
    m_values->selectAll();
    m_values->copy();
    platform::MsgBox(QStringLiteral("Plotted points can now be pasted into a spreadsheet or other application."),
                     platform::Msg::Information);
}

} // namespace glissard
