#pragma once

#include "utilities/viewer/RatingData.h"

#include <QList>
#include <QMainWindow>

#include <memory>

class QMdiArea;

namespace glissard {

class fPlot;

// The viewer's frame: every file opened gets a plot window of its own.
class frmMDI : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmMDI(QWidget *parent = nullptr);

    void Open();
    // Opens a chosen file as Open does after its dialog.
    fPlot *openFile(const QString &path);

    int FileCount() const { return int(m_files.size()); }
    QMdiArea *area() const { return m_area; }
    QList<fPlot *> plots() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMdiArea *m_area = nullptr;
    QList<std::shared_ptr<RatingFile>> m_files; // indexed from 1 by the windows' tags
};

} // namespace glissard
