// The order of a link: the objects' publics, library modules pulled in
// while externals stay unresolved, then placement, addresses, fix-ups and
// the stack.
#include "linker/link.h"

#include <map>

#include "linker/link_error.h"

namespace tavolink {

namespace {

struct SymbolPlace {
  size_t module = 0;
  size_t index = 0;  // in the module's publics
};

class SymbolTable {
 public:
  void Define(const std::vector<ObjectModule>& modules, size_t module) {
    const std::vector<PublicDefinition>& publics = modules[module].publics;
    for (size_t i = 0; i < publics.size(); ++i) {
      std::string key = UpperName(publics[i].name);
      auto found = places_.find(key);
      if (found != places_.end()) {
        Fail("public " + publics[i].name + " is defined in both " + modules[found->second.module].source + " and " +
             modules[module].source);
      }
      places_[key] = {module, i};
      order_.push_back(key);
    }
  }
  bool Has(const std::string& name) const { return places_.count(UpperName(name)) != 0; }
  const std::map<std::string, SymbolPlace>& Places() const { return places_; }
  const std::vector<std::string>& Order() const { return order_; }

 private:
  std::map<std::string, SymbolPlace> places_;
  std::vector<std::string> order_;  // definition order
};

struct Missing {
  std::string name;
  std::string module;  // the first module that needs it
};

// Externals no public defines yet, each once, in the order they are met.
std::vector<Missing> Unresolved(const std::vector<ObjectModule>& modules, const SymbolTable& symbols) {
  std::vector<Missing> missing;
  std::map<std::string, bool> seen;
  for (const ObjectModule& module : modules) {
    for (const std::string& name : module.externals) {
      std::string key = UpperName(name);
      if (seen[key] || symbols.Has(name)) continue;
      seen[key] = true;
      missing.push_back({name, module.source});
    }
  }
  return missing;
}

// Pulls in the library modules that define the unresolved names; false when
// none could be found.
bool PullLibraryModules(std::vector<ObjectModule>& modules, SymbolTable& symbols,
                        const std::vector<Library>& libraries, std::map<std::pair<size_t, uint32_t>, bool>& loaded) {
  bool progress = false;
  for (const Missing& needed : Unresolved(modules, symbols)) {
    const std::string& name = needed.name;
    if (symbols.Has(name)) continue;
    for (size_t l = 0; l < libraries.size() && !symbols.Has(name); ++l) {
      for (const Library::Entry& entry : libraries[l].dictionary) {
        if (UpperName(entry.name) != UpperName(name)) continue;
        if (loaded[{l, entry.moduleOffset}]) break;
        loaded[{l, entry.moduleOffset}] = true;
        modules.push_back(ReadLibraryModule(libraries[l], entry.moduleOffset));
        symbols.Define(modules, modules.size() - 1);
        progress = true;
        break;
      }
    }
  }
  return progress;
}

}  // namespace

Program Link(std::vector<ObjectModule> objects, const std::vector<Library>& libraries) {
  Program program;
  program.modules = std::move(objects);
  std::vector<ObjectModule>& modules = program.modules;
  SymbolTable symbols;
  for (size_t m = 0; m < modules.size(); ++m) symbols.Define(modules, m);
  std::map<std::pair<size_t, uint32_t>, bool> loaded;
  while (PullLibraryModules(modules, symbols, libraries, loaded)) {
  }

  // Every external must now be defined.
  constexpr size_t kNamesShown = 20;
  std::vector<Missing> missing = Unresolved(modules, symbols);
  if (!missing.empty()) {
    std::string message = "unresolved external";
    for (size_t k = 0; k < missing.size() && k < kNamesShown; ++k) {
      message += "\n  " + missing[k].name + " in " + missing[k].module;
    }
    if (missing.size() > kNamesShown) message += "\n  and " + std::to_string(missing.size() - kNamesShown) + " more";
    Fail(message);
  }

  program.layout = PlaceSegments(modules);
  const Layout& layout = program.layout;

  // Public addresses and frames: a public in a group counts from the group's frame.
  std::map<std::string, int> publicIndex;
  for (const std::string& key : symbols.Order()) {
    const SymbolPlace& place = symbols.Places().at(key);
    const PublicDefinition& definition = modules[place.module].publics[place.index];
    ResolvedPublic resolved;
    resolved.name = definition.name;
    resolved.module = modules[place.module].source;
    resolved.address = layout.addressOf[place.module][static_cast<size_t>(definition.segment)] + definition.offset;
    if (definition.group >= 0) {
      resolved.frame = layout.groups[static_cast<size_t>(layout.groupOf[place.module][static_cast<size_t>(definition.group)])].frame;
    } else {
      resolved.frame = layout.segments[static_cast<size_t>(layout.segmentOf[place.module][static_cast<size_t>(definition.segment)])].base >> 4;
    }
    if (resolved.address - resolved.frame * 16 > 0xFFFF) Fail("public " + definition.name + " is out of reach of its frame");
    publicIndex[key] = static_cast<int>(program.publics.size());
    program.publics.push_back(resolved);
  }
  std::vector<std::vector<int>> externalTargets(modules.size());
  for (size_t m = 0; m < modules.size(); ++m) {
    for (const std::string& name : modules[m].externals) externalTargets[m].push_back(publicIndex.at(UpperName(name)));
  }

  ApplyFixups(program, externalTargets);

  // The file holds the image up to the end of the last segment with data.
  for (const LinkedSegment& segment : layout.segments) {
    if (segment.initialized) program.fileImage = segment.base + segment.length;
  }

  // SS:SP at the end of the first stack segment.
  bool stack = false;
  for (const LinkedSegment& segment : layout.segments) {
    if (segment.combine != Combine::Stack) continue;
    program.ss = static_cast<uint16_t>(segment.base >> 4);
    program.sp = static_cast<uint16_t>(segment.base + segment.length - (segment.base >> 4) * 16);
    stack = true;
    break;
  }
  if (!stack) program.warnings.push_back("no stack segment");
  return program;
}

}  // namespace tavolink
