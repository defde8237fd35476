/*
 * Writes JSON templates, scenes and settings into a temporary package and checks what the engine
 * builds from them. The fixture registers a component kind, makes the package current and opens a
 * fresh scene, and the tests then instantiate or load by resource path. Good files must give
 * objects with fields, assets and references filled in. Faulty ones must log exact messages and
 * yield either the usable rest or null. The last test reads a PNG header without the fixture.
 */
#include "engine/assets/Templates.h"

#include <gtest/gtest.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/PackageSettings.h"
#include "engine/render/RenderFields.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "support/LogCapture.h"
#include "support/TempPackage.h"

namespace {

using namespace engine;
using testing_support::LogCapture;
using testing_support::TempPackage;

// Holds the Count that the latest Awake saw, which lets a test tell whether the fields were filled
// before or after that call.
int g_awakeDelay = -1;

// Has one member for each kind of value the tests feed through a template: plain numbers and text,
// vectors, a list, a template path, references to an object and to a component, and shared assets.
class Spinner : public Component {
public:
    float Speed = 0;
    int Count = 0;
    bool Loud = false;
    std::string Label;
    Int2 Cell;
    Vec3 Axis;
    Color Tint;
    std::vector<int> Events;
    TemplateRef Effect;
    Ref<SceneObject> Target;
    Ref<Spinner> Partner;
    std::shared_ptr<const Material> Mat;
    std::shared_ptr<const Sprite> Icon;

protected:
    void Awake() override { g_awakeDelay = Count; }  // fields are set before Awake
};

// The strings are the keys that the JSON "fields" use. SetUp runs this before each fixture test,
// so registering the same kind again has to be harmless.
void RegisterSpinner() {
    ComponentRegistry::Register<Spinner>("Spinner")
        .Field("Speed", &Spinner::Speed)
        .Field("Count", &Spinner::Count)
        .Field("Loud", &Spinner::Loud)
        .Field("Label", &Spinner::Label)
        .Field("Cell", &Spinner::Cell)
        .Field("Axis", &Spinner::Axis)
        .Field("Tint", &Spinner::Tint)
        .Field("Events", &Spinner::Events)
        .Field("Effect", &Spinner::Effect)
        .Field("Target", &Spinner::Target)
        .Field("Partner", &Spinner::Partner)
        .Field("Mat", &Spinner::Mat)
        .Field("Icon", &Spinner::Icon);
}

// A 3 x 2 PNG: signature and IHDR are all the size reader needs.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x03\0\0\0\x02", 24);

class TemplatesTest : public testing::Test {
protected:
    // The kind, the files and the current package must all be in place before a test instantiates
    // by path.
    void SetUp() override {
        RegisterSpinner();
        pkg.Write(
            "Materials/Glow.json",
            R"({"shader": "Unlit/Color", "color": [1, 0.5, 0], "floats": {"_Cutoff": 0.25}})");
        pkg.Write("Sprites/Icon.png", kPng);
        // References are written relative to the template's root, without its own name: "Hub/Cap",
        // not "Wheel/Hub/Cap". They point at children that come later in the file than the
        // component using them. "Prefab/Spark" is not written to the package, yet loading must
        // stay quiet, as the field just keeps the path.
        pkg.Write("Prefab/Wheel.json", R"({
            "name": "Wheel", "layer": 18, "position": [1, 2, 3], "tag": "SceneClickObject",
            "components": [{"kind": "Spinner", "fields": {
                "Speed": 2.5, "Count": 7, "Loud": true, "Label": "车轮", "Cell": [3, -4],
                "Axis": [0, 1, 0], "Tint": [0.1, 0.2, 0.3, 0.4], "Events": [1, 2, 3],
                "Effect": "Prefab/Spark", "Target": {"ref": "Hub/Cap"}, "Partner": {"ref": "Hub"},
                "Mat": "Materials/Glow", "Icon": "Sprites/Icon"}}],
            "children": [{"name": "Hub", "active": false,
                          "components": [{"kind": "Spinner", "enabled": false}],
                          "children": [{"name": "Cap"}]}]})");
        pkg.MakeCurrent();
        SceneManager::NewScene("Scenes/Test");
    }
    // GoogleTest builds a new fixture object for each test, so files written by one test do not
    // show up in the next.
    TempPackage pkg;
};

TEST_F(TemplatesTest, CopyCarriesObjectsFieldsAndReferences) {
    LogCapture log;
    auto* parent = SceneObject::Create("GridRoot");
    SceneObject* wheel = Templates::Instantiate("Prefab/Wheel", parent);
    ASSERT_NE(wheel, nullptr);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.messages.empty()) << log.messages.front().text;
    EXPECT_EQ(wheel->name(), "Wheel(Clone)");
    EXPECT_EQ(wheel->parent(), parent);
    EXPECT_EQ(wheel->layer(), 18);
    EXPECT_EQ(wheel->tag, "SceneClickObject");
    EXPECT_EQ(wheel->localPosition(), (Vec3{1, 2, 3}));
    auto* s = wheel->GetComponent<Spinner>();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->Speed, 2.5f);
    // Also shows that the Spinner on the inactive Hub did not wake later, since its Count of 0
    // would have replaced the 7.
    EXPECT_EQ(g_awakeDelay, 7);
    EXPECT_TRUE(s->Loud);
    EXPECT_EQ(s->Label, "车轮");
    EXPECT_EQ(s->Cell, (Int2{3, -4}));
    EXPECT_EQ(s->Tint, (Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(s->Events, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(s->Effect.path, "Prefab/Spark");
    // Must be the Cap inside this copy, found from the copy's own root.
    EXPECT_EQ(s->Target.Get(), wheel->Find("Hub/Cap"));
    SceneObject* hub = wheel->Find("Hub");
    EXPECT_FALSE(hub->activeSelf());
    // The file names just the object "Hub"; the field's type selects the Spinner on it.
    EXPECT_EQ(s->Partner.Get(), hub->GetComponent<Spinner>());
    EXPECT_FALSE(hub->GetComponent<Spinner>()->enabled());
    ASSERT_TRUE(s->Mat);
    EXPECT_EQ(s->Mat->shader, "Unlit/Color");
    EXPECT_FLOAT_EQ(s->Mat->GetFloat("_Cutoff"), 0.25f);
    // The file gives three numbers, so alpha comes out as 1.
    EXPECT_EQ(s->Mat->color, (Color{1, 0.5f, 0, 1}));
    ASSERT_TRUE(s->Icon);
    EXPECT_EQ(s->Icon->width, 3);
    EXPECT_EQ(s->Icon->height, 2);

    SceneObject* second = Templates::Instantiate("Prefab/Wheel", nullptr);
    ASSERT_NE(second, nullptr);
    // Each copy must point into itself; a reference shared between copies would give the first
    // wheel's Cap here.
    EXPECT_EQ(second->GetComponent<Spinner>()->Target.Get(), second->Find("Hub/Cap"));
}

TEST_F(TemplatesTest, BadPartsAreReportedAndSkipped) {
    // Count is the one good field and stands after the faulty ones, so finding it set proves that
    // reading went on past them.
    pkg.Write("Prefab/Bad.json", R"({"name": "Bad", "layer": "NoSuchLayer", "wobble": 1,
        "components": [{"kind": "Nope"}, {"kind": "Spinner", "fields": {
            "Speed": "fast", "Colour": 1, "Target": {"ref": "Missing"}, "Count": 2}}]})");
    LogCapture log;
    SceneObject* bad = Templates::Instantiate("Prefab/Bad", nullptr);
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->GetComponent<Spinner>()->Count, 2);
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{
                  "Prefab/Bad: Bad: \"layer\" must be 0 to 31 or a layer name of the settings",
                  "Prefab/Bad: Bad: unknown component kind Nope",
                  "Prefab/Bad: Bad/Spinner.Speed: expected float",
                  "Prefab/Bad: Bad/Spinner: unknown field Colour",
                  "Prefab/Bad: reference \"Missing\" names no object of this file"}));
    // An unknown key on an object is a mere warning, whereas an unknown field of a component is an
    // error.
    EXPECT_EQ(log.Warnings(),
              std::vector<std::string>{"Prefab/Bad: Bad: unknown key \"wobble\" ignored"});
}

TEST_F(TemplatesTest, MissingOrBrokenTemplatesGiveNull) {
    pkg.Write("Prefab/Broken.json", "{\"name\": ");
    struct Case {
        std::string path;
        std::string errorStart;
    };
    const Case cases[] = {{"Prefab/Nothing", "Package: resource path 'Prefab/Nothing'"},
                          {"Prefab/Broken", "Prefab/Broken: not JSON"},
                          {"../outside", "Package: resource path '../outside'"}};
    // A missing file, broken JSON and a path out of the package each give null and exactly one
    // error.
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(Templates::Instantiate(c.path, nullptr), nullptr) << c.path;
        ASSERT_EQ(log.Errors().size(), 1u) << c.path;
        // rfind with position 0 can match only at the start, which makes this a "starts with"
        // test.
        EXPECT_EQ(log.Errors()[0].rfind(c.errorStart, 0), 0u) << log.Errors()[0];
    }
}

TEST_F(TemplatesTest, SceneFilesLoadWithCrossRootReferences) {
    // In a scene file a reference begins with the name of a root object, so Logic can reach into
    // UIRoot, a separate tree.
    pkg.Write("Scenes/Level.json", R"({"objects": [
        {"name": "UIRoot", "children": [{"name": "PanelRoot"}]},
        {"name": "Logic", "components": [{"kind": "Spinner",
            "fields": {"Target": {"ref": "UIRoot/PanelRoot"}}}]}]})");
    InstallSceneFiles();
    ASSERT_TRUE(SceneManager::LoadSceneNow("Scenes/Level"));
    auto* spinner = SceneManager::FindObjectOfType<Spinner>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->Target.Get(), SceneManager::Find("UIRoot/PanelRoot"));
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadSceneNow("Scenes/Missing"));
}

TEST_F(TemplatesTest, SettingsNameLayersAndStartScene) {
    pkg.Write("settings.json",
              R"({"startScene": "Scenes/Story", "referenceResolution": [1920, 1080],
        "layers": {"18": "Building", "21": "StoryGameObject"}})");
    ASSERT_TRUE(PackageSettings::Load(*Package::Current()));
    EXPECT_EQ(PackageSettings::startScene(), "Scenes/Story");
    EXPECT_EQ(PackageSettings::referenceResolution(), (Int2{1920, 1080}));
    EXPECT_EQ(Layers::NameToLayer("StoryGameObject"), 21);
    EXPECT_EQ(Layers::LayerToName(18), "Building");

    // Both entries are wrong: a string where two numbers belong, and a layer number above 31. Two
    // errors show that loading goes on after the first.
    pkg.Write("settings.json", R"({"referenceResolution": "big", "layers": {"40": "X"}})");
    LogCapture log;
    EXPECT_FALSE(PackageSettings::Load(*Package::Current()));
    EXPECT_EQ(log.Errors().size(), 2u);
    // The failed load does not keep the 1920 x 1080 read before; the value becomes 1280 x 720.
    EXPECT_EQ(PackageSettings::referenceResolution(), (Int2{1280, 720}));
}

TEST(Sprites, PngHeaderSize) {
    int w = 0, h = 0;
    // The width takes bytes 16 to 19 and the height bytes 20 to 23, highest byte first.
    EXPECT_TRUE(Sprites::ReadPngSize(kPng, w, h));
    EXPECT_EQ(w, 3);
    // This text is longer than the 24 bytes needed, so it is the signature that fails and not the
    // length.
    EXPECT_FALSE(Sprites::ReadPngSize("GIF89a and then some bytes..", w, h));
    // Twenty bytes hold the whole width but none of the height.
    EXPECT_FALSE(Sprites::ReadPngSize(kPng.substr(0, 20), w, h));
}

}  // namespace
