/*
 * Pins the mapping from each listed MeteorKind to its physics layer and its name, and from four
 * TutorialSteps values to their names. Both tests also cast a number without a match to the enum,
 * which has to give an empty name instead of a failure.
 */
#include <gtest/gtest.h>

#include "game/world/meteor_kind.h"
#include "game/world/tutorial_steps.h"

using namespace Velorin;
using Engine::PhysicsLayer;

TEST(MeteorKindTest, HazardsAreOnTheMeteorLayerAndKitsOnTheKitLayer) {
    struct Case {
        MeteorKind kind;
        PhysicsLayer layer;
        const char* name;
    };
    // Nothing walks the enum itself, so a new kind is covered once it gets a row here. Hazards
    // share one layer and kits the other, which lets collision rules treat each group as a whole.
    for (Case c : {Case{MeteorKind::Meteor, PhysicsLayer::Meteor, "Meteor"},
                   Case{MeteorKind::Lightning, PhysicsLayer::Meteor, "Lightning"},
                   Case{MeteorKind::Mine, PhysicsLayer::Meteor, "Mine"},
                   Case{MeteorKind::Comet, PhysicsLayer::Meteor, "Comet"},
                   Case{MeteorKind::ShieldKit, PhysicsLayer::Kit, "ShieldKit"},
                   Case{MeteorKind::ShockWaveKit, PhysicsLayer::Kit, "ShockWaveKit"},
                   Case{MeteorKind::BulletKit, PhysicsLayer::Kit, "BulletKit"},
                   Case{MeteorKind::ForsageKit, PhysicsLayer::Kit, "ForsageKit"},
                   Case{MeteorKind::SlowMotionKit, PhysicsLayer::Kit, "SlowMotionKit"},
                   Case{MeteorKind::MedKit, PhysicsLayer::Kit, "MedKit"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LayerOf(c.kind), c.layer);
        EXPECT_EQ(ToString(c.kind), c.name);
    }
    EXPECT_EQ(ToString(static_cast<MeteorKind>(10)), "");
}

TEST(TutorialStepsTest, NamesAsTheLayoutFilesUseThem) {
    // The comparison is exact, underscores included, so renaming an enumerator's text fails here.
    EXPECT_EQ(ToString(TutorialSteps::None), "None");
    EXPECT_EQ(ToString(TutorialSteps::Thrust_Turn), "Thrust_Turn");
    EXPECT_EQ(ToString(TutorialSteps::M_L_S), "M_L_S");
    EXPECT_EQ(ToString(TutorialSteps::GoodLuck), "GoodLuck");
    EXPECT_EQ(ToString(static_cast<TutorialSteps>(-1)), "");
}
