-- A headless Ardour session: one stereo track, a stereo WAV on it as one
-- region, the plug-in on the track. Run by ardour7-lua:
--
--   ardour_session.lua create DIR NAME RATE FRAMES LISTING INPUT [PARAMETER=VALUE]...
--   ardour_session.lua reopen DIR NAME RATE FRAMES LISTING
--
-- "create" makes the session at RATE, embeds INPUT (not copied) as the
-- track's region, inserts the plug-in with the given values of its controls
-- (normalised for the VST 2.4 plug-in, the plain value for VST 3), renders
-- and saves. OMBREL_PLUGIN_TYPE says which plug-in: LXVST (the default, the
-- VST 2.4 library) or VST3. "reopen" loads the saved session and renders again.
-- A render bounces the track's first FRAMES frames up to and including the
-- plug-in into new mono files of the session (32-bit float, the session's
-- native format) and writes their paths, left then right, into LISTING:
-- nothing but the plug-in touches the samples (no fades, no fader, panner,
-- master bus, export conversion or normalisation).

local kPluginName = "Ombrel Leveling Amplifier"
local kPluginType = os.getenv("OMBREL_PLUGIN_TYPE") or "LXVST"

-- ardour7-lua reports an error and exits with status 1.
local function Fail(Message) error(Message, 0) end

local function Check(Condition, Message)
  if not Condition then Fail(Message) end
  return Condition
end

local function ReadFile(Path)
  local file = Check(io.open(Path, "rb"), "cannot read " .. Path)
  local text = file:read("a")
  file:close()
  return text
end

local function WriteFile(Path, Text)
  local file = Check(io.open(Path, "wb"), "cannot write " .. Path)
  file:write(Text)
  file:close()
end

local function XmlAttribute(Text)
  return (Text:gsub('[&<>"]', { ["&"] = "&amp;", ["<"] = "&lt;", [">"] = "&gt;", ['"'] = "&quot;" }))
end

-- Puts Input into the saved session as Ardour keeps an embedded file: one
-- source per channel naming the file itself, and a region over both on the
-- track's (only) playlist, without fades. Length is a time count in
-- Ardour's notation.
local function EmbedRegion(SessionFile, Input, Length)
  local xml = ReadFile(SessionFile)
  local counter = tonumber(Check(xml:match('id%-counter="(%d+)"'), "no id-counter in " .. SessionFile))
  local left, right, region = counter + 1, counter + 2, counter + 3
  local sources = ""
  for channel, id in ipairs({ left, right }) do
    sources = sources .. string.format(
      '<Source name="%s" type="audio" flags="" id="%d" channel="%d" origin="" natural-position="a0" gain="1"/>',
      XmlAttribute(Input), id, channel - 1)
  end
  local regionXml = string.format(
    '<Region name="input" type="audio" id="%d" start="a0" length="%s" fade-in-active="0" fade-out-active="0"'
      .. ' envelope-active="0" scale-amplitude="1" source-0="%d" source-1="%d" master-source-0="%d"'
      .. ' master-source-1="%d" channels="2"/>',
    region, Length, left, right, left, right)
  local replaced
  xml, replaced = xml:gsub('id%-counter="%d+"', 'id-counter="' .. region .. '"', 1)
  Check(replaced == 1, "cannot raise the id counter")
  xml, replaced = xml:gsub("<Sources/>", "<Sources>" .. sources .. "</Sources>", 1)
  Check(replaced == 1, "the new session already has sources")
  xml, replaced = xml:gsub("(<Playlist [^>]*)/>", "%1>" .. regionXml .. "</Playlist>", 1)
  Check(replaced == 1, "the new session has no empty playlist")
  WriteFile(SessionFile, xml)
end

local function OnlyTrack()
  local track
  for route in Session:get_tracks():iter() do
    Check(track == nil, "more than one track")
    track = route:to_track()
  end
  Check(track, "no track")
  local regions = 0
  for _ in track:playlist():region_list():iter() do regions = regions + 1 end
  Check(regions == 1, "the track holds " .. regions .. " regions instead of the input")
  return track
end

local function SetParameters(Processor, Settings)
  local plugin = Processor:to_insert():plugin(0)
  for _, setting in ipairs(Settings) do
    local name, value = setting:match("^(.+)=(.+)$")
    Check(name and tonumber(value), "not PARAMETER=VALUE: " .. setting)
    local index
    for i = 0, plugin:parameter_count() - 1 do
      if plugin:parameter_label(i) == name then index = i end
    end
    Check(index, "no parameter " .. name)
    Check(ARDOUR.LuaAPI.set_processor_param(Processor, index, tonumber(value)), "cannot set " .. name)
  end
end

local function Render(Track, Frames, Listing)
  local processor = Track:nth_plugin(0)
  Check(not processor:isnil(), "no plug-in on the track")
  local region = Track:bounce_range(0, Frames, ARDOUR.InterThreadInfo(), processor, true, "render")
  Check(not region:isnil(), "the bounce failed")
  WriteFile(Listing, region:source(0):to_filesource():path() .. "\n" .. region:source(1):to_filesource():path() .. "\n")
end

-- Opens a session through Load (a function of no arguments) on the dummy
-- audio backend, which needs no sound card and no display.
local function Open(Load, Rate)
  Check(not AudioEngine:set_backend("None (Dummy)", "", ""):isnil(), "no dummy audio backend")
  Check(Load(), "cannot open the session")
  Check(Session:nominal_sample_rate() == Rate, "the session runs at " .. Session:nominal_sample_rate() .. " Hz")
end

local function Create(Directory, Name, Rate, Frames, Listing, Input, Settings)
  Open(function() return create_session(Directory, Name, Rate) end, Rate)
  Session:new_audio_track(2, 2, nil, 1, "Leveled", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
  local length = Temporal.timepos_t(Frames):str() .. "@a0"
  Session:save_state("", false, false, false, false, false)
  close_session()
  EmbedRegion(Directory .. "/" .. Name .. ".ardour", Input, length)

  Open(function() return load_session(Directory, Name) end, Rate)
  local track = OnlyTrack()
  local processor = ARDOUR.LuaAPI.new_plugin(Session, kPluginName, Check(ARDOUR.PluginType[kPluginType],
    "no plug-in type " .. kPluginType), "")
  Check(not processor:isnil(), "Ardour does not know " .. kPluginName .. " (has the scanner run?)")
  Check(track:add_processor_by_index(processor, 0, nil, true) == 0, "cannot insert the plug-in")
  SetParameters(processor, Settings)
  Render(track, Frames, Listing)
  Check(Session:save_state("", false, false, false, false, false) == 0, "cannot save the session")
  close_session()
end

local function Reopen(Directory, Name, Rate, Frames, Listing)
  Open(function() return load_session(Directory, Name) end, Rate)
  Render(OnlyTrack(), Frames, Listing)
  close_session()
end

local mode, directory, name, rate, frames, listing = arg[1], arg[2], arg[3], tonumber(arg[4]), tonumber(arg[5]), arg[6]
Check(directory and name and rate and frames and listing, "usage: create|reopen DIR NAME RATE FRAMES LISTING ...")
if mode == "create" then
  Create(directory, name, rate, frames, listing, Check(arg[7], "no INPUT"), { table.unpack(arg, 8) })
elseif mode == "reopen" then
  Reopen(directory, name, rate, frames, listing)
else
  Fail("unknown mode " .. tostring(mode))
end
quit()
