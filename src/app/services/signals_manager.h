#pragma once
// The signal hub: every signal the background tasks and some models emit.
// Each task owns one instance, made in its constructor on the GUI thread;
// receivers connect before the task starts, so every emit from the pool
// thread reaches them queued.
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include "services/signal_types.h"

namespace dodedir::app {

class SignalsManager : public QObject {
    Q_OBJECT
public:
    explicit SignalsManager(QObject* parent = nullptr);

signals:
    void signal_save_finished(const QString& file_name, const QDateTime& start, const QDateTime& end);
    void signal_save_failed(const QString& error);

    void load_process_signal(const QString& file, bool file_good, int current, int total, const QString& encoding,
                             const QString& root);
    void load_finish_signal(const QDateTime& start, const QDateTime& end, const dodedir::app::DatasetAllPtr& dataset_all,
                            int unreadable, int current, int total, const QString& root);
    void load_fail_signal(const QString& error);
    void sheet_exl_files_signal(const QString& sheet, const QStringList& included, const QStringList& excluded);

    void append_process_signal(const QString& file, int number, int total);
    void append_finish_signal(const dodedir::app::FramePtr& output, const QDateTime& start, const QDateTime& end);
    void append_fail_signal(const QString& error);

    // The last argument carries the sheets whose text cells the render
    // trimmed; the receiver puts them in place of the loaded ones.
    void render_process_signal(const QString& file, int number, int total);
    void render_finish_signal(const dodedir::app::FramePtr& df_origin, const QList<int>& counters,
                              const dodedir::app::SheetPairs& sheets_missing_keyword, dodedir::app::Duration elapsed,
                              const dodedir::app::DatasetNewPtr& dataset_new, const dodedir::app::FramePtr& df_mask,
                              const dodedir::app::HeadMap& shared_head, const dodedir::app::HeadMap& other_head,
                              int total_level, const dodedir::app::TrimmedSheetsPtr& trimmed_sheets);
    void render_fail_signal(const QString& error);

    void general_error_signal(const QString& error);
    void send_common_word_signal(int row, const QVariant& value);
    void send_common_word_error(const QString& error);
    void login_request_success_signal(const QVariantMap& user, int remember);
    void login_request_failed_signal(const QString& error);
    void timer_signal(int seconds);
    void main_logout_signal();
    void listen_server_finished(const QVariantMap& answer);
    void listen_server_failed(const QString& error);
    void post_request_finished(const QVariantMap& answer);
    void post_request_failed(const QString& error);
    void request_finished(const QVariantMap& answer);
    void request_failed(const QString& error);
    void chatgpt_apply_finished(const dodedir::app::FramePtr& mask);
    void chatgpt_apply_failed(const QString& error);
};

}  // namespace dodedir::app
