#pragma once
// SIGTERM, SIGINT and SIGHUP as an ordinary event: the signal handler only
// writes the signal's number into a pipe, whose reading end the event loop
// watches, so the program ends through its normal path and never inside the
// handler.

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace host::qt {

class QuitSignals : public QObject {
    Q_OBJECT
public:
    // One at a time; it catches the three signals until it is destroyed.
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

    // False when the pipe or a handler could not be set up; Error() says why.
    bool Ok() const noexcept { return ok_; }
    const QString& Error() const noexcept { return error_; }

signals:
    void Received(int signalNumber);

private:
    void Read();

    bool ok_ = false;
    bool ownsPipe_ = false;
    QString error_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace host::qt
