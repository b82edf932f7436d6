/*
 * Moves context_ to the thread before starting it, so that run()'s calls execute there.
 */
#include "audio/SinkThread.h"

SinkThread::SinkThread(const QString& name)
    : context_(std::make_unique<QObject>())
{
    context_->moveToThread(&thread_);
    thread_.setObjectName(name);
    thread_.start();
}

SinkThread::~SinkThread()
{
    thread_.quit();
    thread_.wait();
}
