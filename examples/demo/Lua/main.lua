-- The demo game: shows a template from a bundle on the module layer, reads the language,
-- and quits a moment later.
function main()
  Util.Log("demo: main")
  local assetManager = LuaHelper.GetAssetManager()
  local template = assetManager:LoadAsset("UI/hello/Hello.prefab")
  if template == nil then
    Util.Log("demo: the Hello template is missing")
    Application.Quit()
    return
  end
  local layer = LuaHelper.GetLayerManager().UIModule
  local hello = Util.AddChild(layer, template)
  Util.Log("demo: showing " .. tostring(hello))
  Util.Log("demo: language " .. tostring(LuaHelper.GetLangManager():Current()))
  coroutine.wrap(function()
    WaitForSeconds(0.5)
    Util.Log("demo: done")
    Application.Quit()
  end)()
end
