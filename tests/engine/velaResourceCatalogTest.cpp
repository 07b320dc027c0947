/*
 * Exercises the resource catalog through the engine fixture. Each test writes script and data
 * files into the temporary folder and hands a script to ParseScript through the Parse helper. It
 * then checks one of three things: the log lines the parse wrote, the descriptors FindDescriptor
 * returns by kind and name, or the engine objects the Fetch and Share calls build. Loading and
 * freeing go by resource group, and FreeGroup(0) frees every group. Tests that build textures,
 * music, fonts or meshes call Initiate before making anything.
 */
#include "engine/Resources/velaResourceCatalog.h"

#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "EngineFixture.h"
#include "ModuleFiles.h"
#include "TestData.h"
#include "engine/Resources/ResDrawDescriptors.h"
#include "engine/Resources/ResFileDescriptors.h"
#include "engine/Resources/velaStringTable.h"

namespace {

class velaResourceCatalogTest : public EngineFixture {
 protected:
  // The log file is named only after the base set-up has run, so each test writes its messages to
  // test.log.
  void SetUp() override {
    EngineFixture::SetUp();
    vela->State_SetText(velaText_LogFile, "test.log");
  }
  // Binary mode keeps the text byte for byte, so script line numbers and data files such as the
  // 128-byte particle files are not altered by newline translation.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream out(TempPath(name), std::ios::binary);
    out << text;
  }
  // Parses a script and returns the log lines it wrote, without the indented detail lines a
  // failed fetch adds.
  std::vector<std::string> Parse(velaResourceCatalog& catalog, const std::string& text) {
    // The script is always written as main.res, which is why expected messages begin with that
    // name. The log file is named again right before ParseScript runs, and LogLines is read only
    // after it returns.
    Write("main.res", text);
    vela->State_SetText(velaText_LogFile, "test.log");
    catalog.ParseScript("main.res");
    std::vector<std::string> lines;
    // compare(0, 2, "  ") is zero only for lines whose first two characters are blanks; shorter
    // lines compare unequal and are kept.
    for (const std::string& line : LogLines())
      if (line.compare(0, 2, "  ") != 0) lines.push_back(line);
    return lines;
  }
  // dynamic_cast turns both a missing descriptor and one of another type into null, so a wrong
  // kind/type pairing shows up as null rather than a bad cast.
  template <typename T>
  T* Find(velaResourceCatalog& catalog, int kind, const char* name) {
    return dynamic_cast<T*>(catalog.FindDescriptor(kind, name));
  }
};

// Each expected message names the script and line where the problem was met, then the offending
// name or token. Several cases also check that parsing carries on to the next resource without a
// second message for the rest of the text.
TEST_F(velaResourceCatalogTest, EveryParseMessageNamesScriptLineAndToken) {
  // a.res defines one resource, so including it succeeds the first time and any later include of
  // it, under any spelling, is the duplicate.
  Write("a.res", "Resource shared { filename = \"a.txt\" }\n");
  // A chain of scripts, each including the next: the includes stop at a fixed depth.
  for (int i = 1; i <= 40; ++i)
    Write("deep" + std::to_string(i) + ".res", "Include \"deep" + std::to_string(i + 1) + ".res\"\n");
  struct Case {
    const char* script;
    std::vector<std::string> log;
  };
  // main.res counts as parsed from the start, and names compare equal across case and across the
  // './/' and '.\\' spellings shown, so every spelling here hits the duplicate check. The depth
  // case enters deep1.res from main.res, so the message shows deep1 through deep32 parsed and
  // deep33 refused; the include of the unwritten deep41.res is never reached. A missing include
  // logs the failed load before the parse message.
  const Case cases[] = {
      {"Include \"a.res\"\nInclude \"a.res\"\n", {"main.res, line 2: Script 'a.res' already has been parsed."}},
      {"Include \"a.res\"\nInclude \"A.Res\"\nInclude \".//a.res\"\n",
       {"main.res, line 2: Script 'A.Res' already has been parsed.",
        "main.res, line 3: Script './/a.res' already has been parsed."}},
      {"Include \"MAIN.RES\"\nInclude \".\\\\Main.Res\"\n",
       {"main.res, line 1: Script 'MAIN.RES' already has been parsed.",
        "main.res, line 2: Script '.\\\\Main.Res' already has been parsed."}},
      {"Include \"deep1.res\"\n", {"deep32.res, line 1: Script 'deep33.res' is included too deeply; it is not parsed."}},
      {"Include \"missing.res\"\n",
       {"Can't load resource: missing.res", "main.res, line 1: Script 'missing.res' not found."}},
      {"Sprite s { }\nSprite s { }\n", {"main.res, line 2: Resource 's' of the same type already has been defined."}},
      {"Sprite s : base { }\n", {"main.res, line 1: Base resource 'base' is not defined."}},
      {"Sprite s rect = 1\nTexture t { }", {"main.res, line 1: Illegal resource syntax, 'rect' found; '{' expected."}},
      {"junk more\nSprite s { }", {"main.res, line 1: Unrecognized resource specificator 'junk'."}},
      {"Sprite s { rect = 1, 2, 3, 4\nTexture t { }", {"main.res, line 2: '}' missed, 'Texture' encountered."}},
      {"Sprite s { hotspot = 1, 2", {"main.res, line 1: '}' missed, '<EOF>' encountered."}},
      {"Texture t { size = 1, 2 filename = \"a.png\" }",
       {"main.res, line 1: Unsupported resource parameter 'size'."}},
      {"Sprite s { blendmode = COLORADD, LOOP, ZWRITE }", {"main.res, line 1: Unsupported value 'LOOP'."}},
  };
  // A fresh catalog per case is needed because a catalog remembers the scripts and names it has
  // seen, so a.res from one case would clash in the next.
  for (const Case& c : cases) {
    velaResourceCatalog catalog;
    EXPECT_EQ(c.log, Parse(catalog, c.script)) << c.script;
  }
}

// The first block never closes: its fields are read, the unsupported LOOP is skipped while ZWRITE
// after it still counts, and the block ends where the Texture keyword begins. BLEND_ALPHABLEND,
// never named in the script, is expected along with the two named flags. In t the unsupported size
// is skipped and the later filename and mipmap are still kept.
TEST_F(velaResourceCatalogTest, RecoveryKeepsWhatWasRead) {
  velaResourceCatalog catalog;
  Parse(catalog,
        "Sprite s { rect = 1, 2, 3, 4 blendmode = COLORADD, LOOP, ZWRITE\n"
        "Texture t { size = 1, 2 filename = \"a.png\" mipmap = true }\n"
        "Sprite s2 : s { hotspot = 5, 6 }\n"
        "Sprite s3:s { }\n");
  const RSprite* sprite = Find<RSprite>(catalog, RES_SPRITE, "s");
  ASSERT_NE(nullptr, sprite) << "a block without its '}' still defines its resource";
  EXPECT_EQ(3.0f, sprite->quad.rect[2]);
  EXPECT_EQ(BLEND_COLORADD | BLEND_ALPHABLEND | BLEND_ZWRITE, sprite->quad.blend);
  const RTexture* texture = Find<RTexture>(catalog, RES_TEXTURE, "t");
  ASSERT_NE(nullptr, texture);
  EXPECT_EQ("a.png", texture->filename);
  EXPECT_TRUE(texture->mipmap);
  // s2 takes the rect of s, whose fourth value is 4, but keeps its own name and hotspot.
  const RSprite* derived = Find<RSprite>(catalog, RES_SPRITE, "s2");
  ASSERT_NE(nullptr, derived);
  EXPECT_EQ(4.0f, derived->quad.rect[3]) << "a derived block starts from its base";
  EXPECT_EQ(5.0f, derived->hotX);
  EXPECT_EQ("s2", derived->name);
  const RSprite* unspaced = Find<RSprite>(catalog, RES_SPRITE, "s3");
  ASSERT_NE(nullptr, unspaced) << "a colon without blanks still names the base";
  EXPECT_EQ(4.0f, unspaced->quad.rect[3]);
}

// Empty blocks of all twelve kinds parse without a message, so every value checked below is the
// kind's own default rather than anything read from the script.
TEST_F(velaResourceCatalogTest, DefaultsOfEveryKind) {
  velaResourceCatalog catalog;
  EXPECT_TRUE(Parse(catalog,
                    "Resource r {}\nTexture t {}\nSound e {}\nMusic m {}\nStream st {}\nTarget g {}\n"
                    "Sprite s {}\nAnimation a {}\nFont f {}\nParticle p {}\nDistortion d {}\nStringTable x {}\n")
                  .empty());
  EXPECT_EQ(50, Find<RMusic>(catalog, RES_MUSIC, "m")->amplify);
  const RTarget* target = Find<RTarget>(catalog, RES_TARGET, "g");
  EXPECT_EQ(256, target->width);
  EXPECT_EQ(256, target->height);
  EXPECT_FALSE(target->zbuffer);
  const RSprite* sprite = Find<RSprite>(catalog, RES_SPRITE, "s");
  EXPECT_EQ(BLEND_DEFAULT, sprite->quad.blend);
  EXPECT_EQ(0xFFFFFFFFu, sprite->quad.color);
  EXPECT_EQ(0.5f, sprite->quad.z);
  const RAnimation* animation = Find<RAnimation>(catalog, RES_ANIMATION, "a");
  EXPECT_EQ(1, animation->frames);
  EXPECT_EQ(12.0f, animation->fps);
  EXPECT_EQ(4, animation->mode);
  const RFont* font = Find<RFont>(catalog, RES_FONT, "f");
  EXPECT_EQ(1.0f, font->scale);
  EXPECT_EQ(1.0f, font->spacing);
  const RDistort* mesh = Find<RDistort>(catalog, RES_DISTORT, "d");
  EXPECT_EQ(2, mesh->cols);
  EXPECT_EQ(2, mesh->rows);
}

// Names are unique only within a kind, so Resource x and Texture x live side by side. The script
// record for main.res is gone once parsing ends, so a second parse of the same file is not refused
// as an already parsed script; instead each resource in it clashes with the one kept from the
// first parse.
TEST_F(velaResourceCatalogTest, SameNameAcrossKindsAndReparsing) {
  velaResourceCatalog catalog;
  EXPECT_TRUE(Parse(catalog, "Resource x { filename = \"a\" }\nTexture x { filename = \"b\" }\n").empty());
  EXPECT_NE(nullptr, catalog.FindDescriptor(RES_RESOURCE, "x"));
  EXPECT_NE(nullptr, catalog.FindDescriptor(RES_TEXTURE, "x"));
  EXPECT_EQ(nullptr, catalog.FindDescriptor(RES_SCRIPT, "main.res")) << "script records are dropped after parsing";
  // Parsing again reads the script again: its resources now clash with themselves.
  const std::vector<std::string> log = Parse(catalog, "Resource x { filename = \"a\" }\n");
  EXPECT_EQ(std::vector<std::string>{"main.res, line 1: Resource 'x' of the same type already has been defined."},
            log);
}

// A group is made newest declared first. c is made, then b fails on its missing file, which makes
// LoadGroup return false before it reaches a. FreeGroup releases the made objects but keeps the
// descriptors, which is why FetchResource can make c again from three.txt.
TEST_F(velaResourceCatalogTest, GroupsLoadInOrderStopAtTheFirstFailureAndReload) {
  Write("one.txt", "1");
  Write("three.txt", "3");
  velaResourceCatalog catalog;
  Parse(catalog,
        "Resource a { filename = \"one.txt\" resgroup = 2 }\n"
        "Resource b { filename = \"missing.txt\" resgroup = 2 }\n"
        "Resource c { filename = \"three.txt\" resgroup = 2 }\n"
        "Resource d { filename = \"one.txt\" resgroup = 1 }\n");
  // Every name passed here was declared, so Find does not return null and the dereference holds;
  // created reports whether the descriptor currently owns a made object.
  auto created = [&](const char* name) { return Find<RResource>(catalog, RES_RESOURCE, name)->resource != nullptr; };

  EXPECT_FALSE(catalog.LoadGroup(2));
  EXPECT_TRUE(created("c")) << "newest first";
  EXPECT_FALSE(created("b"));
  EXPECT_FALSE(created("a")) << "nothing more after the first failure";
  EXPECT_FALSE(created("d")) << "other groups untouched";

  EXPECT_TRUE(catalog.LoadGroup(1));
  EXPECT_TRUE(created("d"));
  catalog.FreeGroup(2);
  EXPECT_FALSE(created("c"));
  EXPECT_TRUE(created("d"));
  EXPECT_EQ('3', *static_cast<char*>(catalog.FetchResource("c")));
  EXPECT_TRUE(created("c")) << "a freed resource is made again on request";
  catalog.FreeGroup(0);
  EXPECT_FALSE(created("c")) << "group 0 frees every group";
  EXPECT_FALSE(created("d"));
}

// LoadGroup returning true, with the module made and the sprite's texture declared, shows that a
// group holding both music and a sprite gets both made.
TEST_F(velaResourceCatalogTest, AGroupWithMusicGoesOnToItsLaterKinds) {
  Initiate();
  Write("song.mod", testsupport::WriteMod({}));
  std::string data;
  ASSERT_TRUE(testsupport::TestDataFolder(&data));
  std::filesystem::copy_file(data + "/fonts/sans16.png", TempPath("img.png"));
  velaResourceCatalog catalog;
  Parse(catalog,
        "Music m { filename = \"song.mod\" amplify = 70 resgroup = 1 }\n"
        "Sprite s { texture = \"img.png\" rect = 0, 0, 8, 8 resgroup = 1 }\n");
  EXPECT_TRUE(catalog.LoadGroup(1));
  // A zero handle means no module was made.
  const velaModule music = Find<RMusic>(catalog, RES_MUSIC, "m")->module;
  ASSERT_NE(0u, music);
  EXPECT_EQ(2, vela->Module_GetLength(music));
  EXPECT_EQ(70, vela->Module_GetAmplify(music));
  EXPECT_NE(nullptr, catalog.FindDescriptor(RES_TEXTURE, "img.png")) << "the sprite was made, declaring its texture";
  EXPECT_EQ(music, catalog.FetchMusic("m"));

  // After FreeGroup the old handle no longer names a module, so Module_GetLength answers -1.
  // Fetching by file name then declares a new music resource with the default amplify of 50, not
  // the 70 given to m.
  catalog.FreeGroup(1);
  EXPECT_EQ(-1, vela->Module_GetLength(music)) << "unloaded with its group";
  const velaModule undeclared = catalog.FetchMusic("song.mod");
  EXPECT_NE(0u, undeclared);
  EXPECT_EQ(50, vela->Module_GetAmplify(undeclared)) << "declared on the fly with the default";
}

// FetchResource with a group argument declares an unknown file as a plain resource in that group,
// here 3, and later fetches return the same pointer. A file that cannot be read leaves neither an
// object nor a descriptor behind.
TEST_F(velaResourceCatalogTest, OnTheFlyDeclarations) {
  Write("raw.bin", "xyz");
  Write("strings.txt", "[VELASTRINGTABLE]\nKey=\"Value\"\n");
  velaResourceCatalog catalog;
  void* raw = catalog.FetchResource("raw.bin", 3);
  ASSERT_NE(nullptr, raw);
  EXPECT_EQ(raw, catalog.FetchResource("raw.bin")) << "declared once, fetched again";
  EXPECT_EQ(3, catalog.FindDescriptor(RES_RESOURCE, "raw.bin")->resgroup);
  EXPECT_EQ(nullptr, catalog.FetchResource("missing.bin"));
  EXPECT_EQ(nullptr, catalog.FindDescriptor(RES_RESOURCE, "missing.bin"));

  EXPECT_EQ(nullptr, catalog.FetchSprite("nothing")) << "composite kinds are never made on the fly";
  EXPECT_EQ(nullptr, catalog.FetchFont("nothing"));
  EXPECT_EQ(0u, catalog.FetchTarget("nothing"));

  // String tables are the exception among failures: a missing file still yields an empty table,
  // declared once and returned again by the next fetch.
  velaStringTable* table = catalog.FetchStringTable("strings.txt");
  ASSERT_NE(nullptr, table);
  EXPECT_STREQ("Value", table->Find("Key"));
  velaStringTable* empty = catalog.FetchStringTable("gone.txt");
  ASSERT_NE(nullptr, empty) << "a missing file still gives a table";
  EXPECT_EQ(nullptr, empty->Find("Key"));
  EXPECT_EQ(empty, catalog.FetchStringTable("gone.txt"));
}

// One script declares every composite kind over the same copied font image. LoadGroup(0) makes
// them all before each is fetched and compared with the parameters in the script.
TEST_F(velaResourceCatalogTest, CompositeResourcesAreBuiltFromTheirParameters) {
  Initiate();
  std::string data;
  ASSERT_TRUE(testsupport::TestDataFolder(&data));
  std::filesystem::copy_file(data + "/fonts/sans16.png", TempPath("img.png"));
  std::filesystem::copy_file(data + "/fonts/sans16.png", TempPath("sans16.png"));
  std::filesystem::copy_file(data + "/fonts/sans16.fnt", TempPath("sans16.fnt"));
  Write("p.psi", std::string(128, '\0'));
  velaResourceCatalog catalog;
  EXPECT_TRUE(Parse(catalog,
                    "Sprite s { texture = \"img.png\" rect = 0, 0, 16, 16 hotspot = 8, 8 color = C0FF0000 "
                    "zorder = 0.25 blendmode = COLORADD resgroup = 1 }\n"
                    "Animation a { texture = \"img.png\" rect = 0, 0, 8, 8 }\n"
                    "Animation r { texture = \"img.png\" rect = 0, 0, 8, 8 frames = 4 fps = 5 mode = REVERSE }\n"
                    "Font f { filename = \"sans16.fnt\" color = FF00FF00 scale = 2 tracking = 1 }\n"
                    "Particle p { filename = \"p.psi\" sprite = \"s\" resgroup = 2 }\n"
                    "Distortion d { texture = \"img.png\" rect = 0, 0, 32, 32 mesh = 3, 3 color = FF112233 }\n")
                  .empty());
  ASSERT_TRUE(catalog.LoadGroup(0));

  velaSprite* sprite = catalog.FetchSprite("s");
  ASSERT_NE(nullptr, sprite);
  EXPECT_EQ(0xC0FF0000u, sprite->GetColor(0));
  EXPECT_EQ(0xC0FF0000u, sprite->GetColor(3));
  float hx = 0, hy = 0;
  sprite->GetHotSpot(&hx, &hy);
  EXPECT_EQ(8.0f, hx);
  EXPECT_EQ(16.0f, sprite->GetWidth());
  const ResDesc* texture = catalog.FindDescriptor(RES_TEXTURE, "img.png");
  ASSERT_NE(nullptr, texture) << "the sprite's texture file was declared on the fly";
  EXPECT_EQ(1, texture->resgroup) << "in the group of the first resource that needed it";

  velaAnimation* plain = catalog.FetchAnimation("a");
  ASSERT_NE(nullptr, plain);
  EXPECT_EQ(1, plain->GetFrames());
  EXPECT_FLOAT_EQ(12.0f, plain->GetSpeed());
  EXPECT_EQ(ANIM_LOOP, plain->GetMode());
  EXPECT_FALSE(plain->IsPlaying());
  velaAnimation* reverse = catalog.FetchAnimation("r");
  // With frames = 4 the last frame index is 4 - 1 = 3.
  EXPECT_EQ(3, reverse->GetFrame()) << "a reverse animation waits on its last frame";

  velaFont* font = catalog.FetchFont("f");
  ASSERT_NE(nullptr, font);
  EXPECT_EQ(0xFF00FF00u, font->GetTextColor());
  EXPECT_EQ(2.0f, font->GetScale());
  EXPECT_EQ(1.0f, font->GetTracking());

  velaWarpMesh* mesh = catalog.FetchWarpMesh("d");
  ASSERT_NE(nullptr, mesh);
  EXPECT_EQ(0xFF112233u, mesh->GetColor(2, 2));
  float dx = 0, dy = 0;
  // The value equals the rect width 32, where the last of the 3 columns lies.
  mesh->GetDisplacement(2, 2, &dx, &dy, 1);
  EXPECT_EQ(32.0f, dx);

  velaParticleSystem* particles = catalog.FetchParticleSystem("p");
  ASSERT_NE(nullptr, particles);
  EXPECT_EQ(sprite, particles->info.sprite.get());
  // Freeing the sprite's group leaves the particle system its own hold on the sprite.
  catalog.FreeGroup(1);
  ASSERT_TRUE(vela->Gfx_BeginScene(0));
  // The emission and life settings are chosen so particles exist when Draw runs, and Draw then
  // uses the sprite whose group was just freed.
  particles->info.nEmission = 10;
  particles->info.fLifetime = -1.0f;
  particles->info.fLifeMin = particles->info.fLifeMax = 5.0f;
  particles->Fire();
  particles->Advance(0.5f);
  particles->Draw();
  vela->Gfx_FinishScene();
  EXPECT_NE(sprite, catalog.FetchSprite("s")) << "made anew after its group was freed";
}

// A holder that keeps a shared animation (a cursor, an animation entity) keeps it and its texture
// through the freeing of their groups; what nobody holds goes as before.
TEST_F(velaResourceCatalogTest, FreeingAGroupLeavesAHeldAnimationAndTheTextureItDrawsWith) {
  Initiate();
  const uint32_t pixels[16] = {0xFF00FF00};
  // Each image is 4 by 4 pixels with 4 channels, so a row takes 4 * 4 = 16 bytes, the stride
  // passed last.
  ASSERT_TRUE(stbi_write_png(TempPath("held.png").c_str(), 4, 4, 4, pixels, 16));
  ASSERT_TRUE(stbi_write_png(TempPath("loose.png").c_str(), 4, 4, 4, pixels, 16));
  velaResourceCatalog catalog;
  // held reaches its texture through the Texture resource t in group 2, while loose names a file
  // that the catalog declares on the fly.
  ASSERT_TRUE(Parse(catalog,
                    "Texture t { filename = \"held.png\" resgroup = 2 }\n"
                    "Animation held { texture = \"t\" rect = 0, 0, 2, 2 resgroup = 1 }\n"
                    "Animation loose { texture = \"loose.png\" rect = 0, 0, 2, 2 resgroup = 1 }\n")
                  .empty());
  std::shared_ptr<velaAnimation> held = catalog.ShareAnimation("held");
  ASSERT_NE(nullptr, held);
  EXPECT_EQ(held.get(), catalog.FetchAnimation("held")) << "the one animation of that name";
  // The shared_ptr returned here is dropped at once, so the weak_ptr watches only the catalog's
  // own hold on loose.
  const std::weak_ptr<velaAnimation> loose = catalog.ShareAnimation("loose");
  const velaTexture looseTexture = catalog.FetchTexture("loose.png");
  EXPECT_EQ(nullptr, catalog.ShareAnimation("none"));

  // Group 2 is freed before the animation's group, which shows the texture outlives its own group
  // while a held animation still draws with it.
  catalog.FreeGroup(2);
  catalog.FreeGroup(1);
  EXPECT_TRUE(loose.expired());
  EXPECT_EQ(0, vela->Texture_Width(looseTexture, true));
  EXPECT_EQ(held.get(), catalog.FetchAnimation("held")) << "kept while held";
  EXPECT_EQ(4, vela->Texture_Width(held->GetTexture(), true)) << "its texture, of another group, too";

  const std::weak_ptr<velaAnimation> released = held;
  const velaTexture heldTexture = held->GetTexture();
  held.reset();
  // Once the last outside holder lets go, FreeGroup(0) releases the animation and its texture like
  // anything else.
  catalog.FreeGroup(0);
  EXPECT_TRUE(released.expired()) << "freed once let go";
  EXPECT_EQ(0, vela->Texture_Width(heldTexture, true));

  // A holder may outlive the catalog itself.
  auto other = std::make_unique<velaResourceCatalog>();
  Parse(*other, "Animation a { texture = \"held.png\" rect = 0, 0, 2, 2 frames = 2 }\n");
  held = other->ShareAnimation("a");
  other.reset();
  EXPECT_EQ(2, held->GetFrames());
}

// Parsing accepts any mesh size; the size is checked only when the mesh is made. So the fetch of d
// logs one message and returns null, LoadGroup(0) fails on d, and the 1024 by 1024 mesh is still
// made.
TEST_F(velaResourceCatalogTest, ResourcesTooLargeToMakeAreRefused) {
  Initiate();
  velaResourceCatalog catalog;
  EXPECT_TRUE(Parse(catalog, "Distortion d { mesh = 100000, 100000 }\nDistortion fits { mesh = 1024, 1024 }\n").empty());
  vela->State_SetText(velaText_LogFile, "test.log");
  EXPECT_EQ(nullptr, catalog.FetchWarpMesh("d"));
  EXPECT_EQ(std::vector<std::string>{"Distortion d: a mesh of 100000 x 100000 vertices is too large."}, LogLines());
  EXPECT_FALSE(catalog.LoadGroup(0));
  EXPECT_NE(nullptr, catalog.FetchWarpMesh("fits"));
}

// Mutated scripts are parsed and every resource they declare is made, from real files.
TEST_F(velaResourceCatalogTest, MutatedScriptsNeverCrashOrHang) {
  Initiate();
  const uint32_t pixels[16] = {0xFF00FF00, 0x80FFFFFF};
  ASSERT_TRUE(stbi_write_png(TempPath("x.png").c_str(), 4, 4, 4, pixels, 16));
  Write("f.fnt", "[VELAFONT]\nBitmap = x.png\nChar=\"A\",0,0,2,4,0,0\nChar=3F,2,0,2,4,-1,-1\n");
  Write("p.psi", std::string(128, '\x01'));
  Write("s.txt", "[VELASTRINGTABLE]\nKey=\"Value\"\n");
  // The seed touches every kind, a base reference to the undefined u, several blend and mode
  // values, an include and a comment, so mutations land near many parser paths.
  const std::string seed =
      "Include \"a.res\"\nTexture t : u { filename = \"x.png\" mipmap = true }\n"
      "Sprite s { texture = \"x.png\" rect = 1, 2, 3, 4 hotspot = 1, 1 blendmode = COLORADD, ZWRITE flip = true, false }\n"
      "Animation a : s { frames = 4 fps = 10 mode = REVERSE, PINGPONG }\nTarget g { size = 2, 2 zbuffer = true }\n"
      "Font f { filename = \"f.fnt\" color = FF00FF00 }\nDistortion d { texture = \"x.png\" mesh = 3, 3 rect = 0, 0, 8, 8 }\n"
      "Particle p { filename = \"p.psi\" sprite = \"s\" }\nStringTable x { filename = \"s.txt\" }\n; comment\n";
  // a.res gives the seed's Include something to parse, and it lists its own file as a plain
  // resource.
  Write("a.res", "Resource r { filename = \"a.res\" }");
  // A fixed seed makes the 1500 mutated scripts the same on every run, so a crash or hang found
  // here reproduces. Each step is a 32-bit linear congruential step that wraps modulo 2^32 through
  // unsigned overflow.
  uint32_t state = 99;
  auto next = [&] { return state = state * 1664525u + 1013904223u; };
  for (int round = 0; round < 1500; ++round) {
    std::string text = seed;
    // Each round makes 1 to 4 edits; the empty check keeps the modulo by text.size() from dividing
    // by zero once erasures have removed everything.
    for (int e = 1 + next() % 4; e > 0 && !text.empty(); --e) {
      const size_t at = next() % text.size();
      switch (next() % 3) {
        // char(next() >> 11) can be any byte, zero included. erase stops at the end of the text
        // when fewer than the 1 to 8 requested characters remain. The insert picks one of the 7
        // characters in the literal.
        case 0: text[at] = char(next() >> 11); break;
        case 1: text.erase(at, 1 + next() % 8); break;
        case 2: text.insert(at, 1, "{}=,:\"\n"[next() % 7]); break;
      }
    }
    velaResourceCatalog catalog;
    Parse(catalog, text);
    catalog.LoadGroup(0);
    // One by one as well: the first resource that cannot be made ends LoadGroup.
    for (const char* name : {"s", "a", "f", "d", "p"}) {
      catalog.FetchSprite(name);
      catalog.FetchAnimation(name);
      catalog.FetchFont(name);
      catalog.FetchWarpMesh(name);
      catalog.FetchParticleSystem(name);
    }
  }
}

}  // namespace
