#pragma once

#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "game/game.h"

namespace aligno::test {

// The other end of network play as the game's rules see it, without files or windows: records
// what the game sends and asks, and answers as the test sets it.
class RecordingTransport final : public Transport {
  public:
    void connecter() override { calls.push_back("connecter"); }
    void quitter() override { calls.push_back("quitter"); }
    void deconnecter() override { calls.push_back("deconnecter"); }
    void stop(bool) override { calls.push_back("stop"); }
    bool transmettre(const std::vector<std::string>& listejeu, const std::function<void()>& undo,
                     const QString&) override {
        sent.push_back(listejeu);
        if (refuse && undo) undo();
        return !refuse;
    }
    void majtimerjeu() override { ++timerUpdates; }
    void debutPartieSuivante() override { calls.push_back("debutPartieSuivante"); }
    bool attendFini() const override { return awaitingFini; }
    QStringList connectes() const override { return players; }

    std::vector<std::string> calls;
    std::vector<std::vector<std::string>> sent; // each game sent, as it was
    int timerUpdates = 0;
    bool refuse = false; // the game file cannot be written
    bool awaitingFini = false;
    QStringList players{QStringLiteral("Alice"), QStringLiteral("Bob")};
};

} // namespace aligno::test
