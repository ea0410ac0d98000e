// Whether a relay answer reports success is decided in one place, for every
// relay call, by the answer's status member alone. The finvoice send used to
// take any member whose value was "success", so an answer saying
// {"status":"error","message":"success"} was reported as a batch sent.

#include "invoicing/einvoice/feedback_reply.h"
#include "invoicing/einvoice/finvoice_notifications.h"
#include "invoicing/einvoice/finvoice_send.h"
#include "invoicing/delivery/postitus_jobs.h"
#include "invoicing/einvoice/relay_json.h"
#include "platform/ui/prompt.h"
#include "runtime/json_reader.h"

#include <gtest/gtest.h>

using namespace kx::invoicing;
using namespace Qt::StringLiterals;

namespace {

struct Answer {
    const char* json;
    bool success;
};

const Answer kAnswers[] = {
    {R"({"status":"success","code":200,"recipient_count":2})", true},
    {R"({"Status":" success ","code":" 200 "})", true},
    {R"({"status":"error","message":"success","code":200})", false},
    {R"({"status":"error","code":200,"note":"success"})", false},
    {R"({"result":"success","code":200})", false},
    {R"({"status":{"value":"success"},"code":200})", false},
    {R"({"status":"successful","code":200})", false},
    {R"({"status":"success","code":500})", false},
    {R"(["success"])", false},
    {"", false},
};

}  // namespace

TEST(RelayAnswers, OneReaderDecidesAndEveryCallFollowsIt) {
    kx::platform::ui::ScriptedPrompts prompts;
    for (const Answer& a : kAnswers) {
        SCOPED_TRACE(a.json);
        const QString answer = QString::fromUtf8(a.json);
        EXPECT_EQ(relaySucceeded(kx::runtime::ParseJson(answer)), a.success);
        EXPECT_EQ(readRelayReply(answer).accepted, a.success);
        EXPECT_EQ(readNotifications(answer).ok, a.success);
        EXPECT_EQ(readFeedback(answer).ok, a.success);
        EXPECT_EQ(SiirtoOk(answer, false), a.success);
    }
}
