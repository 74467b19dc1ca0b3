/*
 * Registers the tutorial's components and the builders of their templates. A tutorial built from
 * its template gets the shared arrow as its ArrowTemplate, so NextStep has something to fill the
 * pool from without the level file naming it.
 */
#include "tutorial/tutorial_kinds.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/level/kinds.h"
#include "platform/rendering/renderer.h"
#include "tutorial/arrow.h"
#include "tutorial/tutorial.h"

using namespace engine;

namespace Tutorials {

namespace {

// A marker pointing down: a slim cylinder "Shaft" over a cube "Head" turned onto its edge.
void BuildArrow(Engine& engine, GameObject& go) {
    go.AddComponent<Arrow>();
    GameObject& shaft = engine.CreateObject("Shaft", &go.transform());
    shaft.transform().SetLocalPosition({0, 1.2f, 0});
    shaft.transform().SetLocalScale({0.3f, 0.6f, 0.3f});
    shaft.AddComponent<Renderer>(PrimitiveType::Cylinder);
    GameObject& head = engine.CreateObject("Head", &go.transform());
    // A cube of side 0.5 on its edge reaches about 0.35 below its centre, so at this height the
    // tip touches the object's origin, the spot where the arrow is placed.
    head.transform().SetLocalPosition({0, 0.35f, 0});
    head.transform().SetLocalRotation(Quaternion::Euler(0, 0, 45));
    head.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    head.AddComponent<Renderer>(PrimitiveType::Cube);
}

}  // namespace

void RegisterKinds(level::Kinds& kinds) {
    Arrow::RegisterKind(kinds);
    Tutorial::RegisterKind(kinds);
    kinds.Template("Arrow", "the tutorial's marker over the next point of interest (pool \"Arrow\")", &BuildArrow);
    kinds.Template("Tutorial",
                   "the level's onboarding steps; set its step points, locked-part markers and the objects it "
                   "reveals",
                   [](Engine& e, GameObject& go) {
                       // The shared arrow is fetched when a tutorial is built, not at
                       // registration.
                       go.AddComponent<Tutorial>().ArrowTemplate = &level::Kinds::Of(e).SharedTemplate<Arrow>("Arrow");
                   });
}

}  // namespace Tutorials
