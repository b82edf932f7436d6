#pragma once
// Holds a run at a point the test chooses: the reads of one input file stop at a byte offset until
// the test lets them go, in this process (arm()) or in a program the test starts (environment()).
// held() tells, on the test's thread, that a read waits there; grant() lets that one read through
// and the next read of the file waits again (step by step); open() lets every read through for good,
// and so does the gate's end. The test's own thread is never held.

#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QSocketNotifier;

class ReadGate : public QObject {
    Q_OBJECT
public:
    ReadGate(const QString& file, qint64 offset);
    // At the middle of the file.
    explicit ReadGate(const QString& file);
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
    // Grants each held read while `going` is true; true once it is false.
    bool grantWhile(const std::function<bool()>& going, int timeoutMs = 60000);
    void open();

signals:
    void held();

private:
    void accept();
    void take();
    void dropConnection();

    QString file_;
    qint64 offset_;
    QTemporaryDir folder_;
    QString socketPath_;
    int listener_ = -1;
    int connection_ = -1;
    std::unique_ptr<QSocketNotifier> listening_;
    std::unique_ptr<QSocketNotifier> reading_;
    bool held_ = false;
    bool armedHere_ = false;
};
