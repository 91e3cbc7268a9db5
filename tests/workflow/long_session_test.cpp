// A long session: ten thousand steps of design, change and New Design. Under the
// sanitizer build this is also the leak and memory-error check of a whole session.
#include <gtest/gtest.h>

#include "tests/workflow/harness.h"
#include "tests/workflow/long_session.h"

namespace juv::testing {
namespace {

Json withoutMessages(Json model) {
    model.erase("messages");
    return model;
}

std::vector<std::string> messagesFrom(const RecordedMessages& messages, int firstStep) {
    std::vector<std::string> texts;
    for (const auto& m : messages.entries)
        if (m.step >= firstStep) texts.push_back(m.text);
    return texts;
}

// Nothing builds up over a session: after ten thousand steps the last round ends in
// the page model, and shows the messages, that it gives when played alone. Every round
// reaches the result page, or its page step would have been an error.
TEST(LongSession, TenThousandStepsEndWhereTheirLastRoundEndsAlone) {
    const Json session = longSession(10000);
    const auto& steps = session["steps"];
    ASSERT_GE(steps.size(), 10000u);
    size_t played = 0;
    int rounds = 0;
    while (played < steps.size()) played += sessionRound(rounds++).size();
    ASSERT_EQ(played, steps.size());
    const Json last = sessionRound(rounds - 1);
    ASSERT_EQ(steps.back(), last.back());

    Harness longRun;
    ASSERT_NO_THROW(longRun.player.play(session));
    Harness alone;
    ASSERT_NO_THROW(alone.player.play(Json{{"steps", last}}));

    const Json longModel = withoutMessages(pageModelJson(longRun.workflow, longRun.messages));
    const Json aloneModel = withoutMessages(pageModelJson(alone.workflow, alone.messages));
    for (const auto& change : Json::diff(aloneModel, longModel)) ADD_FAILURE() << change.dump();
    EXPECT_EQ(messagesFrom(longRun.messages, static_cast<int>(steps.size() - last.size())),
              messagesFrom(alone.messages, 0));
}

}  // namespace
}  // namespace juv::testing
