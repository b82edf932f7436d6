/*
 * Handles a widget's drag enter, drag move and drop events in its place, so the widget's own
 * handlers don't see them. A drag is accepted only when it carries a local file; a drop is
 * answered first, and its names reach the receiver later from the event loop.
 */
#include "forms/widgets/FileDropFilter.h"

#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

FileDropFilter::FileDropFilter(QWidget* target, Receiver dropped)
    : QObject(target)
    , dropped_(std::move(dropped))
{
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

QStringList FileDropFilter::LocalFileNames(const QMimeData* data)
{
    QStringList names;
    if (!data || !data->hasUrls())
        return names;
    for (const QUrl& url : data->urls()) {
        // Web addresses are skipped, so a mixed drop yields just its files.
        if (url.isLocalFile())
            names << QDir::toNativeSeparators(url.toLocalFile());
    }
    return names;
}

bool FileDropFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (LocalFileNames(drag->mimeData()).isEmpty())
            drag->ignore();
        else
            drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // The names are copied out now, because the event's data can't be relied on after this
        // handler returns.
        const QStringList names = LocalFileNames(drop->mimeData());
        drop->acceptProposedAction();
        // Reading the files takes a while; the file manager is not kept waiting for the drop.
        if (!names.isEmpty())
            QTimer::singleShot(0, this, [this, names] { dropped_(names); });
        return true;
    }
    default: return QObject::eventFilter(watched, event);
    }
}
