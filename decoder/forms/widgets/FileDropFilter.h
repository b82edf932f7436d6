#pragma once
// Takes drops of local files ("text/uri-list", as file managers send them) on a widget. The drop is
// finished at once; the names arrive afterwards, whole and in the dropped order, through `dropped`.

#include <QObject>
#include <QStringList>
#include <functional>

class QMimeData;

class FileDropFilter : public QObject {
    Q_OBJECT
public:
    using Receiver = std::function<void(const QStringList& names)>;

    // Installs itself on `target` (for an item view, its viewport), which becomes its parent.
    FileDropFilter(QWidget* target, Receiver dropped);

    // The local file names among the data's addresses, in order.
    static QStringList LocalFileNames(const QMimeData* data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Receiver dropped_;
};
