// The squad queries over the soldier registry.
#include "CombatScene.h"

namespace combat_test {
namespace {

using RegistryTest = CombatScene;

TEST_F(RegistryTest, TheSquadIsTheTakenSoldiersInEnablingOrderAndMainIsTheFirst) {
    // With nobody taken the list is empty and Main is null, so callers have to check Main before
    // using it.
    EXPECT_TRUE(Soldier::TakenSoldiers().empty());
    EXPECT_EQ(Soldier::Main(), nullptr);
    Soldier& a = AddSoldier({0, 0, 0}, true);
    Soldier& b = AddSoldier({1, 0, 0}, false);
    Soldier& c = AddSoldier({2, 0, 0}, true);
    EXPECT_EQ(Soldier::Soldiers(), (std::vector<Soldier*>{&a, &b, &c}));
    std::vector<Soldier*> squad = Soldier::TakenSoldiers();
    EXPECT_EQ(squad, (std::vector<Soldier*>{&a, &c}));
    EXPECT_EQ(Soldier::Main(), &a);
    squad.clear();  // a snapshot: changing it changes nothing
    EXPECT_EQ(Soldier::TakenSoldiers().size(), 2u);

    // Takes effect at once, with no frame needed.
    a.SetTaken(false);
    EXPECT_EQ(Soldier::Main(), &c);
    // b was enabled between a and c, so although it joins last it comes before c in the squad, and
    // Main would now be b.
    b.SetTaken(true);
    EXPECT_EQ(Soldier::TakenSoldiers(), (std::vector<Soldier*>{&b, &c})) << "registry order, not joining order";
    b.SetTaken(false);
    c.SetTaken(false);
    EXPECT_TRUE(Soldier::TakenSoldiers().empty());
    EXPECT_EQ(Soldier::Main(), nullptr);
}

}  // namespace
}  // namespace combat_test
