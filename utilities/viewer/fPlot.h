#pragma once

#include "utilities/viewer/RatingData.h"

#include <QWidget>

#include <memory>

class QChart;
class QChartView;
class QLineEdit;
class QLineSeries;
class QListWidget;
class QListWidgetItem;
class QToolButton;
class QValueAxis;

namespace glissard {

// The plot window of one rating file: conditions and ratings to check, the
// mean curve of the checked ones, and the values of a range of seconds.
class fPlot : public QWidget
{
    Q_OBJECT
public:
    explicit fPlot(std::shared_ptr<RatingFile> file, int tag, QWidget *parent = nullptr);

    int tag() const { return m_tag; }
    const RatingFile &file() const { return *m_file; }

    // Reads the window's file and shows the mean of all its ratings.
    void PreparePlot();
    void Plot();
    void PlotRange();
    void CalculateStats();

    QChart *chart() const { return m_chart; }
    QChartView *chartView() const { return m_view; }
    QLineSeries *series() const { return m_series; }

private:
    void listChanged(QListWidget *list, QListWidgetItem *item);
    void rangeChanged();
    void step(int element, bool up);
    void copyValues();
    int value(const QLineEdit *box) const;
    void setRange(int low, int high);

    std::shared_ptr<RatingFile> m_file;
    int m_tag;
    bool m_ready = false;
    bool m_checking = false;
    QListWidget *m_conditions = nullptr; // listSubjects element 0
    QListWidget *m_ratings = nullptr;    // listSubjects element 1
    QChart *m_chart = nullptr;
    QChartView *m_view = nullptr;
    QLineSeries *m_series = nullptr;
    QValueAxis *m_x = nullptr;
    QValueAxis *m_y = nullptr;
    QLineEdit *m_range1 = nullptr;
    QLineEdit *m_range2 = nullptr;
    QLineEdit *m_values = nullptr; // Text3
    QLineEdit *m_mean = nullptr;   // Text1
    QLineEdit *m_stdev = nullptr;  // Text2
};

} // namespace glissard
