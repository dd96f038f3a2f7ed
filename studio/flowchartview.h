// The Flowchart pane: the charts of the open text, drawn again as it is
// typed (read off the GUI thread, the newest text winning), the box of the
// cursor's line highlighted; a click on a box moves the cursor to its line.
#pragma once

#include "chart.h"

#include <QFutureWatcher>
#include <QTimer>
#include <QWidget>

class QScrollArea;

class FlowchartCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit FlowchartCanvas(QWidget *parent = nullptr);
    void setCharts(const QVector<quendorak::flowchart::Chart> &charts);
    const QVector<quendorak::flowchart::Chart> &charts() const { return m_charts; }
    void setLine(int line);
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    // The node drawn at `point` (widget coordinates), or null.
    const quendorak::flowchart::Node *nodeAt(QPointF point) const;
    QSize sizeHint() const override;

Q_SIGNALS:
    void lineClicked(int line);
    void zoomAsked(int steps);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QVector<quendorak::flowchart::Chart> m_charts;
    double m_zoom = 1;
    int m_line = 0;
};

class FlowchartView : public QWidget
{
    Q_OBJECT
public:
    explicit FlowchartView(QWidget *parent = nullptr);
    // The text to chart and the name its lines go by.
    void setText(const QString &text, const QString &name);
    // Highlights the box of `line` and scrolls it into view.
    void setLine(int line);
    QSize sizeHint() const override { return QSize(440, 600); }
    FlowchartCanvas *canvas() const { return m_canvas; }
    bool isUpToDate() const { return !m_timer.isActive() && !m_watcher.isRunning() && m_pending.isNull(); }
    // An empty string on success, else why not.
    QString exportTo(const QString &path) const;

Q_SIGNALS:
    void lineClicked(int line);

private:
    void start();
    void exportWithDialog();
    void follow();

    FlowchartCanvas *m_canvas;
    QScrollArea *m_scroll;
    QTimer m_timer;
    QFutureWatcher<QVector<quendorak::flowchart::Chart>> m_watcher;
    QString m_pending, m_name;
    int m_line = 0;
};
