#pragma once
// Holds a run at a point the test chooses: the reads of its input files stop at a byte offset of each
// until the test lets them go, in this process (arm()) or in a program the test starts (environment()).
// held() tells, on the test's thread, that a read waits there; grant() lets that one read through
// and the next read of that file waits again (step by step); open() lets every read through for good,
// and so does the gate's end. The test's own thread is never held. Reads wait one at a time: while
// one is held, a read of another of the files that reaches its offset waits behind it.

#include <QList>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

class QProcess;
class QSocketNotifier;

class ReadGate : public QObject {
    Q_OBJECT
public:
    struct Hold {
        QString file;
        qint64 offset;
    };
    explicit ReadGate(QList<Hold> holds);
    // Each file at its middle.
    explicit ReadGate(const QStringList& files);
    ~ReadGate() override;
    ReadGate(const ReadGate&) = delete;
    ReadGate& operator=(const ReadGate&) = delete;

    // Holds this process's reads of the file.
    void arm();
    // `base` with what makes a program started with it hold its reads of the file.
    QProcessEnvironment environment(QProcessEnvironment base = QProcessEnvironment::systemEnvironment()) const;

    bool isHeld() const { return held_; }
    // Runs the event loop until a read is held (true) or `timeoutMs` passed.
    bool waitUntilHeld(int timeoutMs = 60000);
    void grant();
    // Runs `work` on this thread while another one grants each held read as soon as it waits, so
    // that the program reads on step by step (a destructor that waits for the held thread can run).
    void stepThrough(const std::function<void()>& work);
    void open();

signals:
    void held();

private:
    void accept();
    void take();
    void dropConnection();
    QString holdLines() const;

    QList<Hold> holds_;
    QTemporaryDir folder_;
    QString socketPath_;
    int listener_ = -1;
    int connection_ = -1;
    std::unique_ptr<QSocketNotifier> listening_;
    std::unique_ptr<QSocketNotifier> reading_;
    bool held_ = false;
    bool armedHere_ = false;
};

// Sends the signals `sent` to `program` once the gate holds one of its reads, then lets it read on
// step by step until it has ended: it must stop before it has read to the end of what the gate
// holds. False when no read was held or the program did not end.
bool SignalWhenHeld(QProcess& program, ReadGate& gate, const std::vector<int>& sent);
